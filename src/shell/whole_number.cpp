/*
 * Parses a command-line number made of leading blanks, a sign, a base mark and digits. The value
 * is checked for overflow in 64 bits and then cut to its low 32 bits.
 */
#include "shell/whole_number.h"

#include <algorithm>
#include <limits>

namespace kqvx::shell {

namespace {

struct BaseMark {
  unsigned base = 10;
  std::size_t length = 0;
};

BaseMark ReadBaseMark(std::string_view text) {
  // Tested before the single-letter marks, so "0x1F" is read as hexadecimal instead of failing at
  // 'x' as a decimal number.
  if (text.starts_with("0x") || text.starts_with("0X")) return {16, 2};
  if (text.empty()) return {};
  switch (text.front()) {
    case '$':
    case 'x':
    case 'X':
      return {16, 1};
    case '&':
      return {8, 1};
    case '%':
      return {2, 1};
    default:
      return {};
  }
}

// The digit's value, or 36 (no digit of any base here) for any other character.
unsigned DigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a') + 10;
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A') + 10;
  return 36;
}

// A decimal number is a signed 64-bit value; the other bases write bit patterns
// and may fill all 64 bits.
std::uint64_t Limit(unsigned base, bool negative) {
  constexpr std::uint64_t kMaxSigned = std::numeric_limits<std::int64_t>::max();
  if (base != 10) return std::numeric_limits<std::uint64_t>::max();
  // The negative limit is one larger, so "-9223372036854775808" is accepted.
  return negative ? kMaxSigned + 1 : kMaxSigned;
}

std::optional<std::uint64_t> ReadDigits(std::string_view digits, unsigned base,
                                        std::uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    unsigned digit = DigitValue(c);
    // Tests whether value*base+digit exceeds limit without overflowing. After 922337203685477580,
    // the digit 8 fails for a positive decimal but fits a negative one.
    if (digit >= base || value > (limit - digit) / base) return std::nullopt;
    value = value * base + digit;
  }
  return value;
}

}  // namespace

std::optional<std::int32_t> WholeNumber(std::string_view text) {
  if (text.size() >= 256) return std::nullopt;
  text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
  bool negative = text.starts_with('-');
  // Only one sign is taken: "--5" leaves "-5", and that '-' is not a digit.
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  BaseMark mark = ReadBaseMark(text);
  text.remove_prefix(mark.length);
  std::optional<std::uint64_t> value = ReadDigits(text, mark.base, Limit(mark.base, negative));
  if (!value) return std::nullopt;
  std::uint64_t bits = negative ? 0 - *value : *value;
  // Unsigned negation wraps, so the low 32 bits follow two's complement: "4294967297" gives 1, and
  // both "$FFFFFFFF" and "-1" give -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

}  // namespace kqvx::shell

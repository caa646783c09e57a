// The whole-number conversion of the numeric options against a second reading
// of its rule with checked arithmetic, and the numbers it gives read back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "shell/whole_number.h"

namespace kqvx::fuzz {
namespace {

// Blanks and tabs, a sign, a base mark, digits of the base to the end; the
// magnitude at most 2^63 - 1 (2^63 when negative) in decimal, 2^64 - 1 in the
// other bases; the low 32 bits of the two's complement.
std::optional<std::int32_t> Reference(std::string_view text) {
  if (text.size() >= 256) {
    return std::nullopt;
  }
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  unsigned base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  } else if (!text.empty() && std::string_view("$xX&%").find(text.front()) != std::string_view::npos) {
    base = text.front() == '&' ? 8 : text.front() == '%' ? 2 : 16;
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return std::nullopt;
  }
  const std::uint64_t limit = base == 10 ? (std::uint64_t{1} << 63) - (negative ? 0 : 1) : UINT64_MAX;
  std::uint64_t value = 0;
  for (const char c : text) {
    const unsigned digit = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                           : c >= 'a' && c <= 'z' ? static_cast<unsigned>(c - 'a' + 10)
                           : c >= 'A' && c <= 'Z' ? static_cast<unsigned>(c - 'A' + 10)
                                                  : 99;
    if (digit >= base || __builtin_mul_overflow(value, base, &value) ||
        __builtin_add_overflow(value, digit, &value) || value > limit) {
      return std::nullopt;
    }
  }
  const auto low = static_cast<std::uint32_t>(negative ? 0 - value : value);
  return static_cast<std::int32_t>(low);
}

}  // namespace

void RunTarget(FuzzInput& input) {
  const std::string_view text = AsText(input.Rest());
  const std::optional<std::int32_t> number = shell::WholeNumber(text);
  Require(number == Reference(text), "the number the rule gives, or none");
  if (number) {
    Require(shell::WholeNumber(std::to_string(*number)) == number, "its decimal reads back");
  }
}

}  // namespace kqvx::fuzz

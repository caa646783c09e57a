/*
 * Checks typed keys against HexKeySet, parses a field's text into a capped value, and writes a
 * value back as padded upper-case hexadecimal.
 */
#include "window/hex_field.h"

#include <algorithm>

#include "link/num_text.h"

namespace kqvx::window {
namespace {

constexpr std::int64_t kBeyond32Bits = std::int64_t{1} << 32;

std::optional<int> HexDigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return std::nullopt;
}

}  // namespace

void FilterHexKey(char& key) {
  if (HexKeySet.find(key) == std::string_view::npos) {
    key = '\0';
  }
}

std::optional<std::int64_t> HexFieldValue(std::string_view text) {
  // "$" alone leaves an empty text and gives nothing.
  if (text.starts_with('$')) {
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  for (const char c : text) {
    const std::optional<int> digit = HexDigitValue(c);
    if (!digit) {
      return std::nullopt;
    }
    // 2^32 * 16 + 15 still fits in 64 bits and is cut back to 2^32, so "100000000" and any longer
    // text give 2^32.
    value = std::min(value * 16 + *digit, kBeyond32Bits);
  }
  return value;
}

std::string HexFieldText(std::int64_t value, int digits) {
  std::string text;
  // Negative values count as 0. For example, 255 with two digits gives "FF", 6 with four gives
  // "0006", and 0 with two gives "00".
  for (std::uint64_t rest = static_cast<std::uint64_t>(std::max<std::int64_t>(value, 0));
       rest != 0; rest /= 16) {
    text.insert(text.begin(), link::HexDigits[rest % 16]);
  }
  if (static_cast<int>(text.size()) < digits) {
    text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  }
  return text;
}

}  // namespace kqvx::window

// The hexadecimal fields of the request tool: the key filter, the value a
// typed or pasted text spells (against a second reading of the rule), and the
// text a value is written back as.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "window/hex_field.h"

namespace kqvx::fuzz {
namespace {

constexpr std::int64_t kBeyond32Bits = std::int64_t{1} << 32;

// One leading "$" at most, then one or more hexadecimal digits; a value beyond
// 32 bits stands at 2^32. Read here with the library's own conversion.
std::optional<std::int64_t> Reference(std::string_view text) {
  if (text.starts_with('$')) {
    text.remove_prefix(1);
  }
  if (text.empty() || text.find_first_not_of("0123456789ABCDEFabcdef") != std::string_view::npos) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error == std::errc::result_out_of_range || value > static_cast<std::uint64_t>(kBeyond32Bits)) {
    return kBeyond32Bits;
  }
  return static_cast<std::int64_t>(value);
}

}  // namespace

void RunTarget(FuzzInput& input) {
  const char typed = static_cast<char>(input.Byte());
  char key = typed;
  window::FilterHexKey(key);
  Require(key == (window::HexKeySet.find(typed) != std::string_view::npos ? typed : '\0'),
          "a key of the set passes, any other becomes 0");

  const std::int64_t value = input.Between(0, 0xFFFFFFFF);
  // The fields are two or four digits wide; no width is under one.
  const int digits = static_cast<int>(input.Between(1, 8));
  const std::string text = window::HexFieldText(value, digits);
  Require(text.size() >= static_cast<std::size_t>(digits) &&
              text.find_first_not_of("0123456789ABCDEF") == std::string::npos,
          "upper-case digits, zero-padded to the width");
  Require(window::HexFieldValue(text) == value, "the text reads back as its value");

  const std::string_view typedText = AsText(input.Rest());
  Require(window::HexFieldValue(typedText) == Reference(typedText),
          "the value the rule gives, or none");
}

}  // namespace kqvx::fuzz

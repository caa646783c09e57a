#pragma once
// The hexadecimal half of the Comm tool's field pairs: which keys it takes,
// what its text is worth, and how a value is written back into it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kqvx::window {

// The characters a hexadecimal edit takes from the keyboard: backspace, the
// digits, and A to F in either case.
inline constexpr std::string_view HexKeySet = "\b0123456789ABCDEFabcdef";

// Turns a typed character outside HexKeySet into 0, which the edit drops.
void FilterHexKey(char& key);

// The value that a hexadecimal edit's text spells: hexadecimal digits of either
// case, with or without one leading "$". Nothing for any other text (the empty
// one included). A value beyond 32 bits comes back as 2^32, so it stands above
// every field's maximum however many digits were pasted.
std::optional<std::int64_t> HexFieldValue(std::string_view text);

// `value` (0 or more) in upper-case hexadecimal, with leading zeros up to `digits`.
std::string HexFieldText(std::int64_t value, int digits);

}  // namespace kqvx::window

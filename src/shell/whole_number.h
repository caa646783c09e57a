#pragma once
// The whole numbers of the command line's numeric options.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kqvx::shell {

// Blanks and tabs, an optional sign, an optional base mark ("$", "x", "X", "0x",
// "0X" hexadecimal, "&" octal, "%" binary), then digits of the base up to the end.
// Nothing when the text is 256 characters or longer, has any other character
// (a trailing blank too), has no digit, or does not fit 64 bits. Otherwise the
// low 32 bits of the number.
std::optional<std::int32_t> WholeNumber(std::string_view text);

}  // namespace kqvx::shell

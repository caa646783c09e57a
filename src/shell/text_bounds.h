#pragma once
// The version and system texts of the About box are trimmed and bounded alike,
// whatever they come from.

#include <cstddef>
#include <string>
#include <string_view>

namespace kqvx::shell {

// The longest version text the program keeps.
inline constexpr std::size_t kVersionTextLimit = 255;

// Without the blanks and control characters (every byte up to ' ', zero
// bytes included) at either end.
std::string_view TrimBlanks(std::string_view text);

// At most `limit` bytes, cut before a UTF-8 character rather than inside it.
std::string CutAtLimit(std::string_view text, std::size_t limit = kVersionTextLimit);

}  // namespace kqvx::shell

#pragma once
// Small system text files read as lines.

#include <optional>
#include <string>
#include <vector>

namespace kqvx::shell {

// The lines of the file at `path`; a line ends at a line feed, a carriage
// return, or a carriage return followed by a line feed. None when the file
// cannot be opened or read.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);

}  // namespace kqvx::shell

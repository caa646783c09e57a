#pragma once
// A measurement file as the tests read it back: its text, its lines and the
// tab-separated fields of a row.

#include <filesystem>
#include <string>
#include <vector>

namespace kqvx::test {

std::string FileText(const std::filesystem::path& file);
// The regular files below `folder`, at any depth.
std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder);
// The lines of `text` without their line ends.
std::vector<std::string> TextLines(const std::string& text);
std::vector<std::string> RowFields(const std::string& row);

}  // namespace kqvx::test

#pragma once
// A measurement file as the tests read it back: its text, its lines and the
// tab-separated fields of a row.

#include <filesystem>
#include <string>
#include <vector>

namespace kqvx::test {

// The first header line per instrument the simulator plays.
constexpr const char* kKqv3Header =
    "# Unit and modules\tKQV3-400 Main QJ4.20 Temp QJ1.10 Clock QJ12.30 Net ";
constexpr const char* kKqv1Header = "# Unit and modules\tKQV1-230 Meter Internal   ";
constexpr const char* kNeitherHeader = "# Unit and modules\t    ";

std::string FileText(const std::filesystem::path& file);
// The regular files below `folder`, at any depth.
std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder);
// The lines of `text` without their line ends.
std::vector<std::string> TextLines(const std::string& text);
std::vector<std::string> RowFields(const std::string& row);

}  // namespace kqvx::test

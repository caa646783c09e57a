/*
 * Reads files back whole and splits their text with getline: into lines on '\n' and into fields on
 * tabs. FilesBelow walks a folder at every depth.
 */
#include "day_file.h"

#include <fstream>
#include <sstream>

namespace kqvx::test {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  // getline yields no trailing empty part: "a\n" gives {"a"}, "a\t\tb" gives {"a", "", "b"}, and
  // empty text gives none.
  for (std::istringstream stream(text); std::getline(stream, part, separator);) {
    parts.push_back(part);
  }
  return parts;
}

}  // namespace

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  // The iterator throws std::filesystem::filesystem_error when `folder` does not exist.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files.push_back(entry.path());
    }
  }
  return files;
}

std::vector<std::string> TextLines(const std::string& text) { return Split(text, '\n'); }

std::vector<std::string> RowFields(const std::string& row) { return Split(row, '\t'); }

}  // namespace kqvx::test

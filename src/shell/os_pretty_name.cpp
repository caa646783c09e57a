#include "shell/os_pretty_name.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "shell/ascii_case.h"
#include "shell/text_lines.h"

namespace kqvx::shell {
namespace {

bool NamesPrettyName(std::string line) {
  for (char& c : line) c = UpperAscii(c);
  return line.find("PRETTY_NAME") != std::string::npos;
}

bool EndsInQuote(const std::string& line) {
  return !line.empty() && (line.back() == '"' || line.back() == '\'');
}

// What follows "PRETTY_NAME=" by position: the 13th character on, without the
// quotes when the line ends in one. A line that merely mentions the name (a
// comment) is cut the same way.
std::string PrettyNameOf(const std::string& line) {
  if (EndsInQuote(line))
    return line.size() < 14 ? std::string() : line.substr(13, line.size() - 14);
  return line.size() <= 12 ? std::string() : line.substr(12);
}

// The last line that names PRETTY_NAME wins.
std::string FromOsRelease(const std::string& path) {
  std::string name;
  for (const std::string& line : ReadTextLines(path).value_or(std::vector<std::string>())) {
    if (NamesPrettyName(line)) name = PrettyNameOf(line);
  }
  return name;
}

std::string FromIssue(const std::string& path) {
  const std::optional<std::vector<std::string>> lines = ReadTextLines(path);
  const std::string first = lines && !lines->empty() ? lines->front() : std::string();
  return first + ' ';
}

void RemoveAll(std::string& text, std::string_view part) {
  std::string kept;
  std::size_t start = 0;
  for (std::size_t found; (found = text.find(part, start)) != std::string::npos;) {
    kept.append(text, start, found - start);
    start = found + part.size();
  }
  kept.append(text, start);
  text = std::move(kept);
}

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

std::string OsPrettyName(const std::string& osReleasePath, const std::string& issuePath) {
  std::string name = Exists(osReleasePath) ? FromOsRelease(osReleasePath) : FromIssue(issuePath);
  // The escapes that getty expands in /etc/issue, and line ends.
  for (std::string_view part : {"\\n", "\\l", "\r", "\n"}) RemoveAll(name, part);
  return name;
}

std::string OsPrettyName() { return OsPrettyName("/etc/os-release", "/etc/issue"); }

}  // namespace kqvx::shell

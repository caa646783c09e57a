/*
 * Reads a whole file through the POSIX open and read calls, retried on EINTR, and splits its
 * content into lines. Any open or read failure yields no lines at all, not a partial list.
 */
#include "shell/text_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>

#include "platform/retry_eintr.h"
#include "platform/unique_fd.h"

namespace kqvx::shell {
namespace {

std::optional<std::string> ReadWholeFile(const std::string& path) {
  platform::UniqueFd file(
      platform::RetryOnEintr([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }));
  if (!file.Valid()) return std::nullopt;
  std::string content;
  std::array<char, 4096> chunk{};
  for (;;) {
    const ssize_t count =
        platform::RetryOnEintr([&] { return ::read(file.Get(), chunk.data(), chunk.size()); });
    if (count < 0) return std::nullopt;
    if (count == 0) return content;
    content.append(chunk.data(), static_cast<std::size_t>(count));
  }
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // An empty file gives an empty list, and a final line end adds no empty last line.
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // A CR LF pair is one line end, while LF CR is two line ends and yields an empty line between
    // them.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

}  // namespace

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) {
  std::optional<std::string> content = ReadWholeFile(path);
  if (!content) return std::nullopt;
  return SplitLines(*content);
}

}  // namespace kqvx::shell

// The os-release and issue readers over any file contents, with os-release
// there or not: the name is one line's part, without line ends, and from a
// file with no PRETTY_NAME line it is empty.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "shell/ascii_case.h"
#include "shell/os_pretty_name.h"

namespace kqvx::fuzz {
namespace {

// A file in memory that the readers open by its /proc path: no disk, and
// nothing left behind.
class MemoryFile {
 public:
  explicit MemoryFile(const char* name)
      : fd_(memfd_create(name, MFD_CLOEXEC)), path_("/proc/self/fd/" + std::to_string(fd_)) {
    Require(fd_ >= 0, "a memory file");
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() { close(fd_); }

  const std::string& Holding(std::string_view content) {
    Require(ftruncate(fd_, 0) == 0 &&
                pwrite(fd_, content.data(), content.size(), 0) ==
                    static_cast<ssize_t>(content.size()),
            "the memory file takes the content");
    return path_;
  }

 private:
  int fd_;
  std::string path_;
};

bool HasPrettyNameLine(std::string_view content) {
  std::string upper(content);
  std::ranges::transform(upper, upper.begin(), shell::UpperAscii);
  return upper.find("PRETTY_NAME") != std::string::npos;
}

}  // namespace

void RunTarget(FuzzInput& input) {
  static MemoryFile osRelease("os-release");
  static MemoryFile issue("issue");
  const bool osReleaseThere = input.Flag();
  const std::string_view osText = AsText(input.Piece(4096));
  const std::string_view issueText = AsText(input.Rest());
  const std::string& osPath = osReleaseThere ? osRelease.Holding(osText) : "/nonexistent/os-release";
  const std::string name = shell::OsPrettyName(osPath, issue.Holding(issueText));

  Require(name.find_first_of("\r\n") == std::string::npos, "no line ends");
  if (osReleaseThere) {
    Require(name.size() <= osText.size(), "a part of one line");
    Require(HasPrettyNameLine(osText) || name.empty(), "empty without a PRETTY_NAME line");
  } else {
    Require(name.size() <= issueText.size() + 1 && name.ends_with(' '),
            "the first issue line and a blank");
  }
}

}  // namespace kqvx::fuzz

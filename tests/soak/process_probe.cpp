/*
 * Reads /proc/<pid>/status line by line for the state, memory and thread count, then counts the
 * entries of /proc/<pid>/fd. A process whose status cannot be read leaves alive false and every
 * count at zero.
 */
#include "process_probe.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace kqvx::test {
namespace {

namespace fs = std::filesystem;

// The number after "Name:" on a line of /proc/<pid>/status.
bool TakeNumber(const std::string& line, const std::string& name, long& number) {
  // Requiring the colon keeps a name from matching a longer one that starts with it.
  if (!line.starts_with(name + ":")) {
    return false;
  }
  // The stream stops at the blank before the ' kB' unit.
  std::istringstream(line.substr(name.size() + 1)) >> number;
  return true;
}

int CountEntries(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  // A folder that cannot be opened counts as empty.
  return error ? 0 : static_cast<int>(std::distance(entries, fs::directory_iterator()));
}

}  // namespace

ProcessSample SampleProcess(pid_t pid) {
  const fs::path proc = fs::path("/proc") / std::to_string(pid);
  ProcessSample sample;
  std::ifstream status(proc / "status");
  long threads = 0;
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("State:")) {
      const std::size_t at = line.find_first_not_of(" \t", 6);
      // Z (zombie) and X (dead) count as gone, as does a line with no state letter.
      sample.alive = at != std::string::npos && line[at] != 'Z' && line[at] != 'X';
    }
    TakeNumber(line, "VmRSS", sample.rssKb);
    TakeNumber(line, "RssAnon", sample.anonKb);
    TakeNumber(line, "Threads", threads);
  }
  sample.threads = static_cast<int>(threads);
  sample.fds = sample.alive ? CountEntries(proc / "fd") : 0;
  return sample;
}

}  // namespace kqvx::test

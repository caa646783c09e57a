#pragma once
// A program that a test starts: what it writes on stderr is kept, its end is waited for with a
// bound, and it is killed when the test lets go of it while it still runs.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/unique_fd.h"

namespace kqvx::test {

// Changes to the test's own environment: a name with no value is removed.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

class ChildProcess {
 public:
  // Starts `arguments[0]` (a path, or a name looked up in PATH). Throws
  // std::system_error when it cannot be started.
  explicit ChildProcess(const std::vector<std::string>& arguments,
                        const EnvironmentChanges& changes = {});
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  pid_t Pid() const { return pid_; }
  // The wait status once the process has ended, or nothing if it still runs
  // after `bound`.
  std::optional<int> WaitForExit(std::chrono::milliseconds bound);
  std::string Errors() const;

 private:
  platform::UniqueFd errors_;
  pid_t pid_ = -1;
  platform::UniqueFd pidFd_;
  std::optional<int> status_;
};

}  // namespace kqvx::test

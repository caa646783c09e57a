#include "support/child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/fd_wait.h"
#include "platform/retry_eintr.h"
#include "platform/unique_fd.h"
#include "support/pid_fd.h"

namespace kqvx::test {
namespace {

constexpr int kBodyThrew = 126;
constexpr int kNoTerminal = 125;

[[noreturn]] void RunBody(const std::function<int()>& body) {
  int status = kBodyThrew;
  try {
    status = body();
  } catch (...) {
  }
  ::_exit(status);  // nothing of the test's own process may run on in the child
}

}  // namespace

std::optional<int> RunInChild(const std::function<int()>& body, int boundMs) {
  const pid_t child = ::fork();
  if (child < 0) {
    return std::nullopt;
  }
  if (child == 0) {
    RunBody(body);
  }
  const platform::UniqueFd ended(PidFd(child));
  int error = 0;
  if (!platform::WaitForFd(ended.Get(), POLLIN, boundMs, error)) {
    ::kill(child, SIGKILL);
  }
  int status = 0;
  if (platform::RetryOnEintr([&] { return ::waitpid(child, &status, 0); }) != child ||
      !WIFEXITED(status)) {
    return std::nullopt;
  }
  return WEXITSTATUS(status);
}

// The session leader holds the terminal in the foreground; a grandchild in a
// process group of its own is then in the background.
std::optional<int> RunAsBackgroundJob(int ttyFd, const std::function<int()>& body, int boundMs) {
  return RunInChild(
      [&] {
        if (::setsid() < 0 || ::ioctl(ttyFd, TIOCSCTTY, 0) != 0) {
          return kNoTerminal;
        }
        const std::optional<int> status = RunInChild(
            [&] {
              ::setpgid(0, 0);
              ::signal(SIGTTIN, SIG_IGN);
              ::signal(SIGTTOU, SIG_IGN);
              return body();
            },
            boundMs);
        return status.value_or(kBodyThrew);
      },
      boundMs);
}

}  // namespace kqvx::test

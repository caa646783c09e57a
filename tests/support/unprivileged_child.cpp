#include "support/unprivileged_child.h"

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/fd_wait.h"
#include "platform/retry_eintr.h"
#include "platform/unique_fd.h"
#include "support/pid_fd.h"

namespace kqvx::test {
namespace {

constexpr uid_t kNobody = 65534;
// Exit statuses of a child that could not run the body as asked.
constexpr int kCannotDropRights = 125;
constexpr int kBodyThrew = 126;

bool DropRootRights() {
  if (::geteuid() != 0) {
    return true;
  }
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
         ::setresuid(kNobody, kNobody, kNobody) == 0;
}

[[noreturn]] void RunChild(const std::function<int()>& body) {
  int status = kCannotDropRights;
  if (DropRootRights()) {
    try {
      status = body();
    } catch (...) {
      status = kBodyThrew;
    }
  }
  ::_exit(status);  // nothing of the test's own process may run on in the child
}

}  // namespace

std::optional<int> RunUnprivileged(const std::function<int()>& body, int boundMs) {
  const pid_t child = ::fork();
  if (child < 0) {
    return std::nullopt;
  }
  if (child == 0) {
    RunChild(body);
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

}  // namespace kqvx::test

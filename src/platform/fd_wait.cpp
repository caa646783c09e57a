#include "platform/fd_wait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace kqvx::platform {
namespace {

using Clock = std::chrono::steady_clock;

// What is left of the wait at `now`; a signal must not stretch the time-out.
int RemainingMs(int timeoutMs, Clock::time_point start) {
  if (timeoutMs < 0) {
    return -1;
  }
  const auto spent =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  return static_cast<int>(std::max<long long>(0, timeoutMs - spent));
}

}  // namespace

bool WaitForFd(int fd, short events, int timeoutMs, int& lastError) {
  if (fd < 0) {
    lastError = EBADF;
    return false;
  }
  const auto start = Clock::now();
  pollfd entry{fd, events, 0};
  int ready = 0;
  do {
    ready = ::poll(&entry, 1, RemainingMs(timeoutMs, start));
  } while (ready < 0 && errno == EINTR);
  lastError = ready < 0 ? errno : 0;
  return ready > 0;
}

}  // namespace kqvx::platform

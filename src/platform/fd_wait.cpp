#include "platform/fd_wait.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>

#include "platform/clock.h"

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

WaitResult WaitForFdOrEnd(int fd, short events, int timeoutMs, int& lastError, int endFd) {
  if (fd < 0) {
    lastError = EBADF;
    return WaitResult::kTimedOut;
  }
  const auto start = Clock::now();
  // poll() leaves out an entry whose descriptor is -1.
  std::array<pollfd, 2> entries{{{fd, events, 0}, {endFd, POLLIN, 0}}};
  int ready = 0;
  do {
    ready = ::poll(entries.data(), entries.size(), RemainingMs(timeoutMs, start));
  } while (ready < 0 && errno == EINTR);
  lastError = ready < 0 ? errno : 0;
  if (entries[1].revents != 0) {
    return WaitResult::kEnded;
  }
  return ready > 0 ? WaitResult::kReady : WaitResult::kTimedOut;
}

bool WaitForFd(int fd, short events, int timeoutMs, int& lastError, int endFd) {
  const WaitResult result = WaitForFdOrEnd(fd, events, timeoutMs, lastError, endFd);
  if (result == WaitResult::kEnded) {
    throw WaitEnded();
  }
  return result == WaitResult::kReady;
}

bool SleepUnlessEnded(std::uint32_t ms, int endFd) {
  if (endFd < 0) {
    SleepMs(ms);
    return true;
  }
  int error = 0;
  // The end descriptor alone: ready means told to end.
  return WaitForFdOrEnd(endFd, POLLIN, static_cast<int>(ms), error, -1) != WaitResult::kReady;
}

}  // namespace kqvx::platform

#pragma once
// Waiting for a descriptor to become readable or writable, with a time-out,
// and for the end of the thread that waits.
//
// A thread that can be told to end (platform::Thread) has a descriptor that
// turns readable once it is told. A wait that watches it beside its own
// descriptor gives up at that moment, so the thread does not sit out a
// time-out of an exchange that nobody wants any more.

#include <cstdint>
#include <exception>

namespace kqvx::platform {

// How a wait ended.
enum class WaitResult {
  kReady,     // the descriptor reported an event (or an error or a hang-up)
  kTimedOut,  // nothing within the time-out, or the wait itself failed
  kEnded,     // the end descriptor became readable first
};

// Thrown by the waits that give up because their thread was told to end: the
// exchange under way is abandoned, not failed, and reports nothing.
class WaitEnded : public std::exception {
 public:
  const char* what() const noexcept override { return "told to end"; }
};

// Waits at most `timeoutMs` milliseconds (negative: no limit) until `fd` reports
// one of the poll() `events`, or until `endFd` (left out when -1) is readable;
// the end wins when both are. An error or a hang-up of `fd` counts as ready,
// so that the read or write that follows reports it. `lastError` becomes 0, or
// the error number when the wait itself failed (EBADF for a descriptor that is
// not open).
WaitResult WaitForFdOrEnd(int fd, short events, int timeoutMs, int& lastError, int endFd);

// WaitForFdOrEnd, true when ready; a wait that ends because of `endFd` throws
// WaitEnded.
bool WaitForFd(int fd, short events, int timeoutMs, int& lastError, int endFd = -1);

// Lets `ms` milliseconds pass (through SleepMs when `endFd` is -1); false when
// `endFd` became readable before, at which moment it returns.
bool SleepUnlessEnded(std::uint32_t ms, int endFd);

}  // namespace kqvx::platform

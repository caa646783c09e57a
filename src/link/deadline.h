#pragma once
// A moment some milliseconds ahead, for a receive that spreads one time-out
// over several waits.

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace kqvx::link {

// On the steady clock itself, not the monotonic clock's test seam: it bounds
// real waits on a socket or a port, whatever moment a test makes the poll see.
class Deadline {
 public:
  explicit Deadline(std::int32_t ms) : at_(Clock::now() + std::chrono::milliseconds(ms)) {}

  // What is left of it, 0 once it has passed: the time-out for the next wait.
  int RemainingMs() const {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(at_ - Clock::now()).count();
    return static_cast<int>(std::max<std::int64_t>(left, 0));
  }
  bool Passed() const { return Clock::now() >= at_; }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point at_;
};

}  // namespace kqvx::link

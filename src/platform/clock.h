#pragma once
// Monotonic millisecond clock and sleeping, reached through a seam so that
// tests can stand at any moment without waiting for it.

#include <cstdint>
#include <functional>

namespace kqvx::platform {

// Milliseconds of a clock that never goes backwards (unrelated to the wall clock).
std::int64_t MonotonicMs();

// Blocks the calling thread for about `ms` milliseconds of real time (not the
// monotonic seam's), or calls the sleep seam's function while one is set.
void SleepMs(std::uint32_t ms);

// Test seam: while set, MonotonicMs() returns what `source` returns.
// An empty function restores the real clock.
void SetMonotonicSourceForTest(std::function<std::int64_t()> source);

// Test seam: while set, SleepMs(ms) calls `sleep` instead of blocking, so that
// a test can let time pass on a clock of its own. An empty function restores
// real sleeping.
void SetSleepForTest(std::function<void(std::uint32_t)> sleep);

}  // namespace kqvx::platform

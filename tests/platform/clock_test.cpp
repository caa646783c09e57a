/*
 * Tests the clock seams: a function given to SetMonotonicSourceForTest or SetSleepForTest replaces
 * the real clock or sleep until an empty function clears it.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace kqvx::test {
namespace {

using platform::MonotonicMs;
using platform::SetMonotonicSourceForTest;

TEST(ClockTest, TheSeamStandsInForTheClockUntilCleared) {
  SetMonotonicSourceForTest([] { return std::int64_t{51'000}; });
  EXPECT_EQ(MonotonicMs(), 51'000);
  SetMonotonicSourceForTest({});
  const std::int64_t first = MonotonicMs();
  // The real clock is read again: it differs from the seam's value and does not go back.
  EXPECT_NE(first, 51'000);
  EXPECT_GE(MonotonicMs(), first);
}

TEST(ClockTest, TheSleepSeamTakesEverySleepUntilCleared) {
  std::vector<std::uint32_t> slept;
  platform::SetSleepForTest([&](std::uint32_t ms) { slept.push_back(ms); });
  platform::SleepMs(50);
  // A zero sleep still reaches the seam.
  platform::SleepMs(0);
  platform::SetSleepForTest({});
  platform::SleepMs(1);
  EXPECT_EQ(slept, (std::vector<std::uint32_t>{50, 0}));
}

// Threads read the clock while a test sets and clears the seam.
TEST(ClockTest, TheSeamMayChangeWhileOtherThreadsRead) {
  std::atomic<bool> stop = false;
  std::thread reader([&] {
    while (!stop) {
      EXPECT_GE(MonotonicMs(), 0);
    }
  });
  for (int i = 0; i < 1000; ++i) {
    // Each swap must not break a read on the other thread; the values read are only checked to be
    // non-negative.
    SetMonotonicSourceForTest([i] { return std::int64_t{i}; });
    SetMonotonicSourceForTest({});
  }
  stop = true;
  reader.join();
}

}  // namespace
}  // namespace kqvx::test

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kqvx::test {
namespace {

using platform::MonotonicMs;
using platform::SetMonotonicSourceForTest;

TEST(ClockTest, TheSeamStandsInForTheClockUntilCleared) {
  SetMonotonicSourceForTest([] { return std::int64_t{51'000}; });
  EXPECT_EQ(MonotonicMs(), 51'000);
  SetMonotonicSourceForTest({});
  const std::int64_t first = MonotonicMs();
  EXPECT_NE(first, 51'000);
  EXPECT_GE(MonotonicMs(), first);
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
    SetMonotonicSourceForTest([i] { return std::int64_t{i}; });
    SetMonotonicSourceForTest({});
  }
  stop = true;
  reader.join();
}

}  // namespace
}  // namespace kqvx::test

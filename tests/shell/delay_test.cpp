#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "support/headless_application.h"
#include "platform/clock.h"
#include "shell/settings.h"

namespace kqvx::test {
namespace {

struct DelayCase {
  std::uint32_t ms;
  int clockReads;  // the read that sets the deadline, then one after each pass
};

void PrintTo(const DelayCase& c, std::ostream* out) { *out << "Delay(" << c.ms << ")"; }

// The clock advances 1 ms at each read, so the number of reads shows exactly
// when Delay stopped.
class DelayTest : public HeadlessApplication, public ::testing::WithParamInterface<DelayCase> {
protected:
  void SetUp() override {
    HeadlessApplication::SetUp();
    platform::SetMonotonicSourceForTest([this] {
      ++reads;
      if (onRead) {
        onRead(reads);
      }
      return std::int64_t{1000} + reads;
    });
  }
  void TearDown() override {
    platform::SetMonotonicSourceForTest({});
    HeadlessApplication::TearDown();
  }

  int reads = 0;
  std::function<void(int)> onRead;
};

TEST_P(DelayTest, HandlesPendingMessagesAndReturnsOnlyPastTheDeadline) {
  app.Post(window, 1, 0, 0);
  shell::Delay(GetParam().ms);
  EXPECT_EQ(reads, GetParam().clockReads);
  EXPECT_EQ(received.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Waits, DelayTest,
                         ::testing::Values(DelayCase{0, 3}, DelayCase{1, 3}, DelayCase{5, 7}));

TEST_F(DelayTest, HandlesMessagesThatArriveWhileItWaits) {
  onRead = [this](int read) {
    if (read == 3) {
      app.Post(window, 2, 0, 0);
    }
  };
  shell::Delay(5);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].msg, 2u);
}

}  // namespace
}  // namespace kqvx::test

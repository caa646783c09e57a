// The main values wait for the refresh of their own poll.

#include "link/shared_data.h"

#include <gtest/gtest.h>

namespace kqvx::link {
namespace {

// Only IAV is set, which lets each taken record show which poll it came from.
TMeasurementRecord Poll(double iav) {
  TMeasurementRecord values{};
  values.IAV = iav;
  return values;
}

// The announced values are shared state, so each test starts and ends with them cleared.
class AnnouncedValuesTest : public ::testing::Test {
 protected:
  AnnouncedValuesTest() { ForgetMainValuesForTest(); }
  ~AnnouncedValuesTest() override { ForgetMainValuesForTest(); }
};

TEST_F(AnnouncedValuesTest, EachRefreshTakesTheOldestPollAndKeepsItsOwnFields) {
  AnnounceMainValues(Poll(1));
  AnnounceMainValues(Poll(2));
  SetPulseCounters(7, 8);
  EXPECT_EQ(CurrentRecord().IAV, 0) << "nothing is taken before the refresh";
  // The refresh takes the oldest poll still waiting. It adds its own time and device, and the
  // pulse counters set beforehand, such as DI1 7.
  const TMeasurementRecord first = TakeAnnouncedRecord(45000.5, 3);
  EXPECT_EQ(first.IAV, 1);
  EXPECT_EQ(first.Time, 45000.5);
  EXPECT_EQ(first.Device, 3);
  EXPECT_EQ(first.DI1, 7);
  EXPECT_EQ(TakeAnnouncedRecord(45000.6, 3).IAV, 2);
  const TMeasurementRecord again = TakeAnnouncedRecord(45000.7, 4);
  EXPECT_EQ(again.IAV, 2) << "with no poll waiting the values stay";
  EXPECT_EQ(again.Device, 4);
  EXPECT_EQ(CurrentRecord().Time, 45000.7);
}

TEST_F(AnnouncedValuesTest, TheOldestGiveWayWhenNoRefreshTakesThem) {
  // Announcing two polls beyond MaxAnnouncedPolls drops polls 1 and 2. Once the queue is empty,
  // the last poll taken stays.
  for (int poll = 1; poll <= MaxAnnouncedPolls + 2; ++poll) {
    AnnounceMainValues(Poll(poll));
  }
  for (int poll = 3; poll <= MaxAnnouncedPolls + 2; ++poll) {
    EXPECT_EQ(TakeAnnouncedRecord(0, 1).IAV, poll);
  }
  EXPECT_EQ(TakeAnnouncedRecord(0, 1).IAV, MaxAnnouncedPolls + 2);
}

}  // namespace
}  // namespace kqvx::link

// The program's last hand-over (FinishLogAtExit, at every end) writes every
// snapshot taken since the last hand-over, however few; still nothing in the
// first 52 s after start, and nothing with saving off.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "log/hand_over_fixture.h"
#include "log/log_exit.h"
#include "shell/settings.h"

namespace kqvx::test {
namespace {

struct EndCase {
  const char* name;
  bool handedOverBefore;   // snapshots marked 1 to 3 were handed over and written
  int snapshots;           // then taken, marked 11, 12, ...
  int savePeriodS;         // at the end
  std::int64_t endsAtMs;   // after the start
  std::vector<int> rows;   // in the day's file afterwards; none: no file at all
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class FinalHandOver : public HandOverTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(FinalHandOver, WritesWhatWaitsHoweverFew) {
  const EndCase& c = GetParam();
  shell::Settings.SavePeriodS = 0;
  if (c.handedOverBefore) {
    for (int mark = 1; mark <= 3; ++mark) {
      TakeSample(mark);
    }
    ASSERT_EQ(log::StartLogWrite(), log::lwStarted);
    ASSERT_TRUE(log::WaitForLogWriter(LogRun::kBoundMs));
  } else {
    run.clockMs = LogRun::kStartMs + 1000;
  }
  for (int i = 0; i < c.snapshots; ++i) {
    TakeSample(11 + i);
  }
  shell::Settings.SavePeriodS = c.savePeriodS;
  run.clockMs = LogRun::kStartMs + c.endsAtMs;

  log::FinishLogAtExit();
  if (c.rows.empty()) {
    EXPECT_FALSE(std::filesystem::exists(run.dataFolder));
  } else {
    EXPECT_EQ(log::LogFileName, run.dataFolder + "2026-12-13_14-03-09.txt");
    EXPECT_EQ(RowMarks(log::LogFileName), c.rows);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, FinalHandOver,
    ::testing::Values(EndCase{"OneAfterAHandOver", true, 1, 0, 60'000, {1, 2, 3, 11}},
                      EndCase{"TwoAfterAHandOver", true, 2, 0, 60'000, {1, 2, 3, 11, 12}},
                      EndCase{"NoneAfterAHandOver", true, 0, 0, 60'000, {1, 2, 3}},
                      EndCase{"OneInTheFirstBatch", false, 1, 0, 60'000, {11}},
                      EndCase{"NoneInTheFirstBatch", false, 0, 0, 60'000, {}},
                      EndCase{"InTheFirst52Seconds", false, 2, 0, 51'839, {}},
                      EndCase{"SavingOff", false, 2, -1, 60'000, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace kqvx::test

#include "log/hand_over.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "log/example_record.h"
#include "log/hand_over_fixture.h"
#include "log/log_exit.h"
#include "log/log_run.h"
#include "platform/date_time.h"
#include "shell/comm_log.h"
#include "shell/device_event.h"
#include "shell/settings.h"
#include "support/headless_application.h"
#include "support/unprivileged_child.h"
#include "support/wait_until_queued.h"

namespace kqvx::test {
namespace {

using log::TLogWriteResult;
using platform::DateTime;

constexpr double kSecond = 1.0 / 86400;

struct RuleCase {
  const char* name;
  int savePeriodS;
  std::int64_t sinceStartMs;
  std::int32_t sampleCount;
  bool busy;
  TLogWriteResult result;
  std::vector<DeviceEvent> events;
};

void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

class HandOverRule : public HandOverTest, public ::testing::WithParamInterface<RuleCase> {};

// The first rule that holds decides; refused snapshots stay.
TEST_P(HandOverRule, FirstRuleThatHoldsDecides) {
  const RuleCase& c = GetParam();
  shell::Settings.SavePeriodS = c.savePeriodS;
  run.clockMs = LogRun::kStartMs + c.sinceStartMs;
  LogRun::FillSamples(1, c.sampleCount);
  log::WriterBusy = c.busy;

  EXPECT_EQ(log::StartLogWrite(), c.result);
  EXPECT_EQ(Events(), c.events);
  EXPECT_EQ(log::SampleCount, c.result == log::lwStarted ? -1 : c.sampleCount);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, HandOverRule,
    ::testing::Values(RuleCase{"Disabled", -1, 60'000, 5, true, log::lwDisabled, {}},
                      RuleCase{"TooEarly", 10, 51'839, 5, true, log::lwTooEarly, {}},
                      // The busy test comes last: no event.
                      RuleCase{"TooFew", 10, 60'000, 1, true, log::lwTooFew, {}},
                      RuleCase{"Busy", 10, 51'840, 2, true, log::lwBusy, {kBusy}},
                      RuleCase{"Started", 10, 51'840, 2, false, log::lwStarted,
                               {{shell::evLogWriteStarted, 2}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Too early is a matter of the time the program has run, not of the wall clock.
TEST_F(HandOverTest, AWallClockSetBackRefusesNothing) {
  shell::StartTime = DateTime(run.nowDays + 1.0 / 24);
  LogRun::FillSamples(1, 2);
  EXPECT_EQ(log::StartLogWrite(), log::lwStarted);
}

TEST_F(HandOverTest, SnapshotsEvery995MsPerSecondAndAHandOverEveryTenMinutes) {
  run.clockMs = LogRun::kStartMs + 1000;
  TakeSample(1);
  EXPECT_EQ(log::SampleCount, 1);  // index 0 of a run's first batch stays empty
  EXPECT_EQ(statusTexts,
            std::vector<std::string>{" Writing data to measurement file, result:-3"});

  run.clockMs += 9949;
  TakeSample(2);
  EXPECT_EQ(log::SampleCount, 1);
  run.clockMs += 1;
  TakeSample(2);
  EXPECT_EQ(log::SampleCount, 2);
  EXPECT_TRUE(Events().empty());

  run.clockMs = LogRun::kStartMs + 1000 + 600'001;
  TakeSample(3);
  EXPECT_EQ(Events(), (std::vector<DeviceEvent>{{shell::evLogWriteStarted, 3}}));
  EXPECT_EQ(log::SampleCount, -1);
  ASSERT_TRUE(log::WaitForLogWriter(LogRun::kBoundMs));
  EXPECT_EQ(RowMarks(log::LogFileName), Marks(1, 3));
}

// Saving at every refresh: the snapshot that takes the count to 3601 hands the
// batch over, without waiting for the ten minutes.
TEST_F(HandOverTest, AFullBatchGoesAtTheSnapshotThatMakes3601) {
  shell::Settings.SavePeriodS = 0;
  for (int mark = 1; mark <= 3600; ++mark) {
    TakeSample(mark);
    run.nowDays = run.nowDays + kSecond;
  }
  EXPECT_EQ(statusTexts,
            std::vector<std::string>{" Writing data to measurement file, result:-4"});
  EXPECT_TRUE(Events().empty());

  TakeSample(3601);
  EXPECT_EQ(Events(), (std::vector<DeviceEvent>{{shell::evLogWriteStarted, 3601}}));
  TakeSample(1);
  EXPECT_EQ(log::SampleCount, 0);  // later batches start at index 0

  ASSERT_TRUE(log::WaitForLogWriter(LogRun::kBoundMs));
  // Named at the hand-over, an hour after the first snapshot.
  EXPECT_EQ(log::LogFileName, run.dataFolder + "2026-12-13_15-03-09.txt");
  EXPECT_TRUE(ReadFile(log::LogFileName)
                  .starts_with(std::string(kUnitLine) + kColumnLine + "13-12-26 14:03:09\t1\t"));
  EXPECT_EQ(RowMarks(log::LogFileName), Marks(1, 3601));
}

TEST_F(HandOverTest, ANewNameForANewDayAndForANewFolder) {
  const std::string otherFolder = run.folder.Path() + "Wenk Daltrex Service/KQV1/DEV_2/";
  struct Step {
    DateTime now;
    std::string folder;
    std::string fileName;
  };
  const std::vector<Step> steps = {
      {DateTime::FromParts(2026, 12, 13, 14, 3, 9), run.dataFolder,
       run.dataFolder + "2026-12-13_14-03-09.txt"},
      {DateTime::FromParts(2026, 12, 13, 23, 59, 59), run.dataFolder,
       run.dataFolder + "2026-12-13_14-03-09.txt"},
      {DateTime::FromParts(2026, 12, 14, 0, 10), run.dataFolder,
       run.dataFolder + "2026-12-14_00-10-00.txt"},
      {DateTime::FromParts(2026, 12, 14, 9, 0), otherFolder, otherFolder + "2026-12-14_09-00-00.txt"},
      // The day of the month decides: a month later on the same day is the same file.
      {DateTime::FromParts(2027, 1, 14, 9, 30), otherFolder, otherFolder + "2026-12-14_09-00-00.txt"},
  };
  for (const Step& step : steps) {
    run.nowDays = step.now.Days();
    shell::SetDataFolder(step.folder);
    LogRun::FillSamples(0, 2);
    ASSERT_EQ(log::StartLogWrite(), log::lwStarted);
    EXPECT_EQ(log::LogFileName, step.fileName);
    ASSERT_TRUE(log::WaitForLogWriter(LogRun::kBoundMs));
  }
  // The second batch of the day is appended, without a header.
  const std::string first = steps[0].fileName;
  const std::string text = ReadFile(first);
  EXPECT_EQ(std::count(text.begin(), text.end(), '#'), 2);
  EXPECT_EQ(RowMarks(first), (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(HandOverTest, AFullBufferDropsNewSnapshotsWhileTheWriterIsBusyAndKeepsItsOwn) {
  shell::Settings.SavePeriodS = 0;
  LogRun::FillSamples(0, 3600);
  log::WriterBusy = true;
  TakeSample(3601);
  TakeSample(3602);
  TakeSample(-1);
  TakeSample(-2);
  EXPECT_EQ(log::SampleCount, log::LastSampleIndex);
  EXPECT_EQ(Events(), std::vector<DeviceEvent>(5, kBusy));
  EXPECT_EQ(logLines,
            std::vector<std::string>{
                "Measurements to file Error: sample buffer full, samples dropped..."});
  for (int i = 0; i <= log::LastSampleIndex; ++i) {
    ASSERT_EQ(log::SampleBuffer.Records[static_cast<std::size_t>(i)].DI1, i);
  }

  // The writer is done: the next snapshot hands the full batch over and starts the next.
  log::WriterBusy = false;
  TakeSample(7);
  EXPECT_EQ(Events(), (std::vector<DeviceEvent>{{shell::evLogWriteStarted, 3602}}));
  EXPECT_EQ(log::SampleCount, 0);
  EXPECT_EQ(log::SampleBuffer.Records[0].DI1, 7);
  ASSERT_TRUE(log::WaitForLogWriter(LogRun::kBoundMs));
  EXPECT_EQ(RowMarks(log::LogFileName), Marks(0, 3602));
}

// No thread can be made while an ordinary user may run no further task.
TEST_F(HandOverTest, AWriterThatCannotBeMadeLeavesTheSnapshotsForTheNextHandOver) {
  ::chmod(run.folder.Path().c_str(), 0777);
  LogRun::FillSamples(1, 5);
  const std::optional<int> status = RunUnprivileged(
      [] {
        rlimit tasks{};
        ::getrlimit(RLIMIT_NPROC, &tasks);
        const rlimit none{0, tasks.rlim_max};
        ::setrlimit(RLIMIT_NPROC, &none);
        try {
          log::StartLogWrite();
          return 1;
        } catch (const std::system_error&) {
        }
        if (log::SampleCount != 5 || log::WriterBusy) {
          return 2;
        }
        ::setrlimit(RLIMIT_NPROC, &tasks);
        if (log::StartLogWrite() != log::lwStarted || !log::WaitForLogWriter(LogRun::kBoundMs)) {
          return 3;
        }
        return RowMarks(log::LogFileName) == Marks(1, 5) ? 0 : 4;
      },
      LogRun::kBoundMs);
  EXPECT_EQ(status, 0);
}

// At the end of the program a writer that is still busy (here with its error
// box, which can no longer be shown) is waited for, and what its batch left
// waiting is written after it: a batch that the last hand-over refused because
// of it, or a single snapshot, too few for any hand-over but the last.
class AtExitAfterTheRunningWriter : public HandOverTest,
                                    public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(AtExitAfterTheRunningWriter, TheSnapshotsWaitingFollowIt) {
  const std::int32_t lastIndex = GetParam();
  WriteFile(run.folder.Path() + "file", "");
  const std::string blockedFolder = run.folder.Path() + "file/KQV3/";
  shell::SetDataFolder(blockedFolder);
  LogRun::FillSamples(1, 3);
  ASSERT_EQ(log::StartLogWrite(), log::lwStarted);
  const std::string blockedFile = log::LogFileName;
  ASSERT_TRUE(WaitUntilQueued(app, 2));  // the started event and the writer's box

  shell::SetDataFolder(run.dataFolder);
  LogRun::FillSamples(0, lastIndex);
  ASSERT_EQ(log::StartLogWrite(), lastIndex >= 2 ? log::lwBusy : log::lwTooFew);

  ::testing::internal::CaptureStderr();
  log::FinishLogAtExit();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(errors, ::testing::HasSubstr("Error in file operation ReWrite: Not a directory\n" +
                                           blockedFile));
  EXPECT_EQ(log::LogFileName, run.dataFolder + "2026-12-13_14-03-09.txt");
  EXPECT_EQ(RowMarks(log::LogFileName), Marks(0, lastIndex));
  EXPECT_FALSE(log::WriterBusy);
}

INSTANTIATE_TEST_SUITE_P(LastIndex, AtExitAfterTheRunningWriter, ::testing::Values(0, 4));

TEST_F(HandOverTest, StatusTextsOfTheResults) {
  EXPECT_EQ(log::HandOverResultText(log::lwTooFew),
            " Writing data to measurement file, result:-4");
  EXPECT_EQ(log::CloseResultText(log::lwStarted), " Writing data to measurement file 1");
}

}  // namespace
}  // namespace kqvx::test

// Snapshots that wait for a hand-over while the link changes (a Disconnect!
// whose hand-over was refused, then Connect! to another instrument) go to the
// file of the link that took them, under that link's header; a batch holds the
// rows of every link since the last hand-over.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "log/example_record.h"
#include "log/hand_over_fixture.h"
#include "log/log_exit.h"
#include "platform/date_time.h"
#include "shell/settings.h"

namespace kqvx::test {
namespace {

using platform::DateTime;

const std::string kFirstName = "2026-12-13_14-03-09.txt";
constexpr const char* kKqv1UnitLine = "# Unit and modules\tKQV1-230 Internal   \n";

class LinkFilesTest : public HandOverTest {
protected:
  void SetUp() override {
    HandOverTest::SetUp();
    shell::Settings.SavePeriodS = 0;
  }

  // A snapshot at each refresh, marked `first` to `last`.
  void Take(int first, int last) {
    for (int mark = first; mark <= last; ++mark) {
      TakeSample(mark);
    }
  }

  void SetKqv3(const std::string& folder) const {
    SetLink(folder, "KQV3-400", {"TM-4", "CS-1", "", "NW-2"});
  }
  void SetKqv1(const std::string& folder) const {
    SetLink(folder, "KQV1-230", {"Internal", "", "", ""});
  }

  const std::string kqv1Folder = run.folder.Path() + "Wenk Daltrex Service/KQV1/10.0.0.8/";
};

TEST_F(LinkFilesTest, HeldBackSnapshotsGoToTheFileOfTheLinkThatTookThem) {
  Take(1, 2);  // on the KQV3 that LogRun has identified
  SetKqv1(kqv1Folder);
  Take(3, 5);
  ASSERT_EQ(log::StartLogWrite(), log::lwStarted);
  ASSERT_TRUE(log::WaitForLogWriter(LogRun::kBoundMs));

  const std::string kqv3File = run.dataFolder + kFirstName;
  const std::string kqv1File = kqv1Folder + kFirstName;
  EXPECT_TRUE(ReadFile(kqv3File).starts_with(std::string(kUnitLine) + kColumnLine));
  EXPECT_EQ(RowMarks(kqv3File), Marks(1, 2));
  EXPECT_TRUE(ReadFile(kqv1File).starts_with(std::string(kKqv1UnitLine) + kColumnLine));
  EXPECT_EQ(RowMarks(kqv1File), Marks(3, 5));
  EXPECT_EQ(log::LogFileName, kqv1File);
}

// A run's rows go to the file in use when its folder is that file's on the
// same day, else to a new file named after the hand-over; the file in use
// afterwards is the last run's.
TEST_F(LinkFilesTest, EachRunIsMeasuredAgainstTheFileInUseBeforeTheBatch) {
  const std::string a = run.dataFolder;
  const std::string& b = kqv1Folder;
  struct Step {
    DateTime now;
    std::vector<std::string> runFolders;
    std::vector<std::string> runFiles;
  };
  const std::vector<Step> steps = {
      {DateTime::FromParts(2026, 12, 13, 14, 3, 9), {a}, {a + kFirstName}},
      {DateTime::FromParts(2026, 12, 13, 15, 0, 0),
       {a, b},
       {a + kFirstName, b + "2026-12-13_15-00-00.txt"}},
      {DateTime::FromParts(2026, 12, 13, 16, 0, 0),
       {b, a},
       {b + "2026-12-13_15-00-00.txt", a + "2026-12-13_16-00-00.txt"}},
      // Two runs in one new folder share its new file.
      {DateTime::FromParts(2026, 12, 13, 17, 0, 0),
       {b, a, b},
       {b + "2026-12-13_17-00-00.txt", a + "2026-12-13_16-00-00.txt",
        b + "2026-12-13_17-00-00.txt"}},
      {DateTime::FromParts(2026, 12, 14, 0, 10, 0),
       {b, a},
       {b + "2026-12-14_00-10-00.txt", a + "2026-12-14_00-10-00.txt"}},
  };
  std::map<std::string, std::vector<int>> expected;
  int mark = 0;
  for (const Step& step : steps) {
    run.nowDays = step.now.Days();
    for (std::size_t i = 0; i < step.runFolders.size(); ++i) {
      step.runFolders[i] == a ? SetKqv3(a) : SetKqv1(b);
      Take(mark + 1, mark + 2);
      expected[step.runFiles[i]].insert(expected[step.runFiles[i]].end(), {mark + 1, mark + 2});
      mark += 2;
    }
    ASSERT_EQ(log::StartLogWrite(), log::lwStarted);
    ASSERT_TRUE(log::WaitForLogWriter(LogRun::kBoundMs));
    EXPECT_EQ(log::LogFileName, step.runFiles.back());
  }
  for (const auto& [file, marks] : expected) {
    EXPECT_EQ(RowMarks(file), marks) << file;
  }
}

// A file stands where one link's folder should be: that file's error is
// reported, and the other link's rows are written all the same.
TEST_F(LinkFilesTest, AFileErrorLeavesTheOtherLinksFileWritten) {
  WriteFile(run.folder.Path() + "file", "");
  const std::string blockedFolder = run.folder.Path() + "file/KQV1/";
  SetKqv1(blockedFolder);
  Take(1, 2);
  SetKqv3(run.dataFolder);
  Take(3, 4);
  ASSERT_EQ(log::StartLogWrite(), log::lwStarted);

  ::testing::internal::CaptureStderr();
  log::FinishLogAtExit();  // the box can no longer be shown: the error goes to stderr
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              ::testing::HasSubstr("Error in file operation ReWrite: Not a directory\n" +
                                   blockedFolder + kFirstName));
  EXPECT_EQ(RowMarks(run.dataFolder + kFirstName), Marks(3, 4));
}

}  // namespace
}  // namespace kqvx::test

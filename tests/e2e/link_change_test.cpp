// The program itself, saving every real poll (-s 0), while its link changes:
// each row goes to the day's file of the instrument that took it, under that
// instrument's header, and the end of the program keeps the rows of the last
// polls, however few. The programs run side by side, so the first 52 s, in
// which every hand-over is refused, are waited once.
//
// Which poll a row comes from is told by the average current (IAV): the test
// sets it in the simulator, and the window's title shows it once the window
// has refreshed, that is once it has taken the poll's snapshot.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "day_file.h"
#include "link_program_fixture.h"
#include "main_polls.h"
#include "support/instrument_simulator.h"

namespace kqvx::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kIavValue = 29;  // among the 35 main values
constexpr std::size_t kIavField = 15;  // of a row
// The simulator's own average current, 5.007 A.
const std::string kDefaultIav = "5.01";

// One program with its own simulator and home.
struct SavingRun {
  explicit SavingRun(const std::string& name) {
    home =
        fs::path(::testing::TempDir()) / ("kqvx-change-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(home);
    fs::create_directories(home);
    sim.Start();
    program.emplace(std::vector<std::string>{KQVX_LOGGER, "-c", "-t", kTitle, "-s", "0", "-a",
                                             "127.0.0.1", "-p", std::to_string(sim.Port())},
                    EnvironmentChanges{{"HOME", home.string()}});
  }
  SavingRun(const SavingRun&) = delete;
  SavingRun& operator=(const SavingRun&) = delete;
  ~SavingRun() { fs::remove_all(home); }

  fs::path Folder(const std::string& linkFolder) const {
    return home / "Documents" / "Wenk Daltrex Service" / linkFolder;
  }

  fs::path home;
  InstrumentSimulator sim;
  std::optional<ChildProcess> program;
  ::Window window = None;
};

// The lines of the one file in `folder`; none when it holds no single file.
std::vector<std::string> LinesOfTheFileIn(const fs::path& folder) {
  if (!fs::is_directory(folder)) {
    ADD_FAILURE() << "no folder " << folder;
    return {};
  }
  const std::vector<fs::path> files = FilesBelow(folder);
  if (files.size() != 1) {
    ADD_FAILURE() << files.size() << " files in " << folder;
    return {};
  }
  const std::string text = FileText(files[0]);
  EXPECT_TRUE(text.ends_with('\n')) << "a cut row";
  return TextLines(text);
}

// The average current of each row, in file order; a row without 28 fields fails.
std::vector<std::string> RowCurrents(const std::vector<std::string>& lines) {
  std::vector<std::string> currents;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::vector<std::string> fields = RowFields(lines[i]);
    EXPECT_EQ(fields.size(), 28u) << lines[i];
    currents.push_back(fields.size() > kIavField ? fields[kIavField] : "");
  }
  return currents;
}

class LinkChangeTest : public ::testing::Test {
 protected:
  // Chooses the Device menu's first enabled item and waits for the caption it leads to.
  bool ChooseFirstDeviceItem(SavingRun& run, const std::string& caption) {
    display.PressKeys(run.window, kConnectKeys);
    return display.WaitForWindow(run.program->Pid(), caption, kBound) != None;
  }

  // Waits until the window's title shows the average current `text`.
  bool WaitForShownCurrent(SavingRun& run, const std::string& text) {
    return display.WaitForIconName(
        run.window, [&](const std::string& title) { return title.starts_with(text); }, kBound);
  }

  void ExpectEnded(SavingRun& run) {
    const std::optional<int> status = run.program->WaitForExit(kBound);
    ASSERT_TRUE(status) << "still running";
    ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(run.program->Errors(), "");
  }

  // The KQV3's rows under its header in its folder's file, the KQV1's in its own.
  static void ExpectEachInstrumentsRowsInItsFile(const SavingRun& run) {
    SCOPED_TRACE("a KQV3, then a KQV1 on the same address");
    EXPECT_EQ(FilesBelow(run.home / "Documents").size(), 2u);
    const std::vector<std::string> kqv3 = LinesOfTheFileIn(run.Folder("KQV3/127.0.0.1"));
    const std::vector<std::string> kqv1 = LinesOfTheFileIn(run.Folder("KQV1/127.0.0.1"));
    ASSERT_GE(kqv3.size(), 3u);
    ASSERT_GE(kqv1.size(), 3u);
    EXPECT_EQ(kqv3[0], kKqv3Header);
    EXPECT_EQ(kqv1[0], kKqv1Header);
    EXPECT_THAT(RowCurrents(kqv3), ::testing::Each(kDefaultIav));
    EXPECT_THAT(RowCurrents(kqv1), ::testing::Each("7.77"));
  }

  // A whole row for every poll the window showed, the last one included.
  static void ExpectTheLastPollsKept(SavingRun& run) {
    SCOPED_TRACE("the end a poll or two after a hand-over");
    const std::vector<std::string> currents =
        RowCurrents(LinesOfTheFileIn(run.Folder("KQV3/127.0.0.1")));
    EXPECT_THAT(currents, ::testing::Contains("6.66"));
    EXPECT_LE(currents.size(), MainPolls(run.sim.Requests()));
  }

  XClient display;  // before the programs, so the display does not start afresh
};

TEST_F(LinkChangeTest, EveryRowGoesToItsInstrumentsFileAndTheEndKeepsTheLastFew) {
  // A KQV3 for a few polls, Disconnect! (refused: too early), then the same
  // address answers as a KQV1 at the next Connect!.
  SavingRun changed("kqv3-kqv1");
  // Disconnect! after the first 52 s (its hand-over is made), Connect!, and
  // the end once the new link's first poll is shown: a poll or two after the
  // hand-over (the old link's last refresh may come after it), too few for
  // any hand-over but the last.
  SavingRun ended("end");
  const auto start = std::chrono::steady_clock::now();
  for (SavingRun* run : {&changed, &ended}) {
    run->window = display.WaitForWindow(run->program->Pid(), kTitle, kBound);
    ASSERT_NE(run->window, None) << run->program->Errors();
  }

  ASSERT_TRUE(changed.sim.WaitUntil([](const RequestList& r) { return MainPolls(r) >= 3; }));
  ASSERT_TRUE(ChooseFirstDeviceItem(changed, "Disconnected..."));
  changed.sim.SetKind(InstrumentKind::kKqv1);
  changed.sim.SetMainValue(kIavValue, 7.77f);
  ASSERT_TRUE(ChooseFirstDeviceItem(changed, kTitle));
  ASSERT_TRUE(WaitForShownCurrent(changed, "7.77"));

  ASSERT_TRUE(ended.sim.WaitUntil(
      [&](const RequestList&) { return std::chrono::steady_clock::now() - start > seconds(56); },
      seconds(90)));
  ASSERT_TRUE(ChooseFirstDeviceItem(ended, "Disconnected..."));
  ended.sim.SetMainValue(kIavValue, 6.66f);
  ASSERT_TRUE(ChooseFirstDeviceItem(ended, kTitle));
  ASSERT_TRUE(WaitForShownCurrent(ended, "6.66"));
  for (SavingRun* run : {&changed, &ended}) {
    kill(run->program->Pid(), SIGTERM);
  }
  for (SavingRun* run : {&changed, &ended}) {
    ExpectEnded(*run);
  }

  ExpectEachInstrumentsRowsInItsFile(changed);
  ExpectTheLastPollsKept(ended);
}

}  // namespace
}  // namespace kqvx::test

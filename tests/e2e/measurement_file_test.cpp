// The program itself, saving every real poll (-s 0) against the simulator for
// more than the first 52 s: the day's file holds its two header lines and one
// whole row for each real poll, the last ones included, whether the program
// ends by the close question answered Yes or by the end of the session.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "day_file.h"
#include "link_program_fixture.h"
#include "support/instrument_simulator.h"

namespace kqvx::test {
namespace {

namespace fs = std::filesystem;

// About 55 s of polls at 850 ms: past the start-up time in which hand-overs are refused.
constexpr std::size_t kPollsPastTooEarly = 65;
constexpr std::uint16_t kMainValueRegister = 6;

std::vector<std::string> Lines(const fs::path& file) {
  const std::string all = FileText(file);
  EXPECT_TRUE(all.ends_with('\n')) << "a cut row";
  return TextLines(all);
}

class SavingProgramTest : public LinkProgramTest {
 protected:
  void SetUp() override {
    home = fs::path(::testing::TempDir()) /
           ("kqvx-file-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home);
    fs::create_directories(home);
    sim.Start();
  }
  void TearDown() override { fs::remove_all(home); }

  void StartSaving() {
    program.emplace(std::vector<std::string>{KQVX_LOGGER, "-c", "-t", kTitle, "-s", "0", "-a",
                                             "127.0.0.1", "-p", std::to_string(sim.Port())},
                    EnvironmentChanges{{"HOME", home.string()}});
    ASSERT_NE(WaitForCaption(kTitle), None) << program->Errors();
    ASSERT_TRUE(sim.WaitUntil(
        [](const RequestList& requests) { return MainPolls(requests) >= kPollsPastTooEarly; },
        std::chrono::seconds(90)));
  }

  static std::size_t MainPolls(const RequestList& requests) {
    std::size_t polls = 0;
    for (const auto& request : requests) {
      polls += request.function == 4 && request.start == kMainValueRegister ? 1 : 0;
    }
    return polls;
  }

  // The one file of the day, with one whole row per real poll.
  void ExpectOneRowPerPoll() {
    const fs::path folder = home / "Documents" / "Wenk Daltrex Service" / "KQV3" / "127.0.0.1";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1u);
    const std::vector<std::string> lines = Lines(files[0]);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("# Unit and modules\t"));
    EXPECT_TRUE(lines[1].starts_with("# date time\tDevice\tV01\tV02\tV02\t"));
    const std::size_t polls = MainPolls(sim.Requests());
    const std::size_t rows = lines.size() - 2;
    // Every refresh saves; the last poll or two may be answered after the
    // window's last refresh.
    EXPECT_LE(rows, polls);
    EXPECT_GE(rows + 2, polls);
    for (std::size_t i = 2; i < lines.size(); ++i) {
      const std::vector<std::string> fields = RowFields(lines[i]);
      ASSERT_EQ(fields.size(), 28u) << lines[i];
      EXPECT_EQ(fields[1], "1");
      EXPECT_EQ(fields[3], "231.20");
      EXPECT_EQ(fields[4], "231.20");
    }
  }

  InstrumentSimulator sim;
  fs::path home;
};

TEST_F(SavingProgramTest, CloseAnsweredYesWritesEveryRealPoll) {
  StartSaving();
  const ::Window window = WaitForCaption(kTitle);
  display.AskToClose(window);
  const ::Window box = display.WaitForWindow(program->Pid(), "KQVx Logger", kBound);
  ASSERT_NE(box, None);
  display.PressKey(box, XK_Return, 0);
  ExpectExitStatus(0);
  ExpectOneRowPerPoll();
}

TEST_F(SavingProgramTest, SessionEndWritesEveryRealPoll) {
  StartSaving();
  kill(program->Pid(), SIGTERM);
  ExpectExitStatus(0);
  ExpectOneRowPerPoll();
}

}  // namespace
}  // namespace kqvx::test

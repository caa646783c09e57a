// The program itself, saving every real poll (-s 0) for more than the first
// 52 s, ended from outside in the ways that ask no one: Ctrl+C (SIGINT), a
// logout (SIGTERM, SIGHUP) with a box open, and either under a file-size limit.
// Each ends with status 0; the day's file holds a whole row for every real poll,
// or, under the limit, whole rows only and the error is reported. The programs
// run side by side, so the 52 s are waited once.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "day_file.h"
#include "link_program_fixture.h"
#include "session_manager_fake.h"
#include "support/instrument_simulator.h"

namespace kqvx::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint16_t kMainValueRegister = 6;
// Room for the header lines and a few rows, far fewer than the polls.
constexpr std::size_t kFileSizeLimit = 6000;
const std::string kTooLarge = "Error in file operation WRITE: File too large";

enum class Box { kNone, kCloseQuestion, kHelp, kFileError };

struct EndCase {
  const char* name;
  int signal;
  Box box;
  bool limited;  // under the file-size limit
};

const std::vector<EndCase> kCases = {
    {"Interrupt", SIGINT, Box::kNone, false},
    {"TermWithCloseQuestion", SIGTERM, Box::kCloseQuestion, false},
    {"HangUpWithHelpBox", SIGHUP, Box::kHelp, false},
    {"TermUnderFileSizeLimit", SIGTERM, Box::kNone, true},
    // The session manager's query hands a batch over that fails: its box is open.
    {"HangUpWithFileErrorBox", SIGHUP, Box::kFileError, true},
};

// One program with its own simulator and home.
struct LoggingRun {
  explicit LoggingRun(const EndCase& c) : endCase(c) {
    home = fs::path(::testing::TempDir()) /
           ("kqvx-kept-" + std::to_string(getpid()) + "-" + endCase.name);
    fs::remove_all(home);
    fs::create_directories(home);
    sim.Start();
    std::vector<std::string> arguments = {KQVX_LOGGER, "-c", "-t", kTitle, "-s", "0", "-a",
                                          "127.0.0.1", "-p", std::to_string(sim.Port())};
    if (endCase.limited) {
      arguments.insert(arguments.begin(),
                       {"prlimit", "--fsize=" + std::to_string(kFileSizeLimit), "--"});
    }
    EnvironmentChanges environment{{"HOME", home.string()}};
    if (endCase.box == Box::kFileError) {
      manager.emplace();
      environment.emplace("SESSION_MANAGER", manager->Address());
    }
    program.emplace(arguments, environment);
  }
  LoggingRun(const LoggingRun&) = delete;
  LoggingRun& operator=(const LoggingRun&) = delete;
  ~LoggingRun() { fs::remove_all(home); }

  std::size_t MainPolls() const {
    std::size_t polls = 0;
    for (const ReceivedRequest& request : sim.Requests()) {
      polls += request.function == 4 && request.start == kMainValueRegister ? 1 : 0;
    }
    return polls;
  }

  const EndCase& endCase;
  fs::path home;
  InstrumentSimulator sim;
  std::optional<FakeSessionManager> manager;
  std::optional<ChildProcess> program;
};

class KeptSamplesTest : public ::testing::Test {
 protected:
  // The case's box, open on the program's screen; true when there is none.
  bool OpenTheBox(LoggingRun& run, ::Window window) {
    const pid_t pid = run.program->Pid();
    switch (run.endCase.box) {
      case Box::kNone:
        return true;
      case Box::kCloseQuestion:
        display.AskToClose(window);
        return display.WaitForWindow(pid, "KQVx Logger", kBound) != None;
      case Box::kHelp:
        return PressUntilBox(display, pid, window, XK_F1, "Information") != None;
      case Box::kFileError:
        run.manager->AskToSaveForShutdown();
        return run.manager->PumpUntil([&] { return run.manager->SaveDone(); }, kBound) &&
               display.WaitForWindow(pid, "KQVx Logger", kBound) != None;
    }
    return false;
  }

  void ExpectKept(LoggingRun& run) {
    SCOPED_TRACE(run.endCase.name);
    const std::optional<int> status = run.program->WaitForExit(kBound);
    ASSERT_TRUE(status) << "still running";
    const std::string errors = run.program->Errors();
    ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status << "\n" << errors;
    EXPECT_EQ(WEXITSTATUS(*status), 0) << errors;

    const std::vector<fs::path> files = FilesBelow(run.home);
    ASSERT_EQ(files.size(), 1u);
    const std::string text = FileText(files[0]);
    ASSERT_TRUE(text.ends_with('\n')) << "a cut row";
    const std::vector<std::string> lines = TextLines(text);
    ASSERT_GE(lines.size(), 2u);
    for (std::size_t i = 2; i < lines.size(); ++i) {
      EXPECT_EQ(RowFields(lines[i]).size(), 28u) << lines[i];
    }
    const std::size_t rows = lines.size() - 2;
    const std::size_t polls = run.MainPolls();
    if (run.endCase.limited) {
      EXPECT_LE(text.size(), kFileSizeLimit);
      EXPECT_LT(rows, polls);
      // The file-error box showed it before the end; the end itself hands
      // over too few snapshots to write.
      if (run.endCase.box != Box::kFileError) {
        EXPECT_NE(errors.find(kTooLarge), std::string::npos) << errors;
      }
    } else {
      // Every refresh saves; the last poll or two may be answered after the
      // window's last refresh.
      EXPECT_LE(rows, polls);
      EXPECT_GE(rows + 2, polls);
      EXPECT_EQ(errors, "");
    }
  }

  XClient display;  // before the programs, so the display does not start afresh
};

TEST_F(KeptSamplesTest, EveryEndFromOutsideKeepsTheRows) {
  std::vector<std::unique_ptr<LoggingRun>> runs;
  for (const EndCase& c : kCases) {
    runs.push_back(std::make_unique<LoggingRun>(c));
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<::Window> windows;
  for (const auto& run : runs) {
    if (run->manager) {
      ASSERT_TRUE(run->manager->PumpUntil([&] { return run->manager->Registered(); }, kBound));
    }
    windows.push_back(display.WaitForWindow(run->program->Pid(), kTitle, kBound));
    ASSERT_NE(windows.back(), None) << run->endCase.name << "\n" << run->program->Errors();
  }
  ASSERT_TRUE(runs.front()->sim.WaitUntil(
      [&](const RequestList&) { return std::chrono::steady_clock::now() - start > seconds(56); },
      seconds(90)));
  for (std::size_t i = 0; i < runs.size(); ++i) {
    ASSERT_TRUE(OpenTheBox(*runs[i], windows[i])) << runs[i]->endCase.name;
    kill(runs[i]->program->Pid(), runs[i]->endCase.signal);
  }
  for (const auto& run : runs) {
    ExpectKept(*run);
  }
}

}  // namespace
}  // namespace kqvx::test

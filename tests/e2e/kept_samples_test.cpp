// The program itself, saving every real poll (-s 0) for more than the first
// 52 s, ended from outside in the ways that ask no one: Ctrl+C (SIGINT), a
// logout (SIGTERM, SIGHUP) with a box open, either under a file-size limit, and
// a logout that appends to a day's file the user may write but not read. Each
// ends with status 0; the day's file holds a whole row for every real poll, or,
// under the limit, whole rows only and the error is reported. The programs run
// side by side, so the 52 s are waited once.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "day_file.h"
#include "link_program_fixture.h"
#include "main_polls.h"
#include "session_manager_fake.h"
#include "support/instrument_simulator.h"

namespace kqvx::test {
namespace {

namespace fs = std::filesystem;

// Room for the header lines and a few rows, far fewer than the polls.
constexpr std::size_t kFileSizeLimit = 6000;
const std::string kTooLarge = "Error in file operation WRITE: File too large";

// What comes before the signal.
enum class Before {
  kNothing,
  kCloseQuestion,
  kHelpBox,
  // The session manager's query hands a batch over that fails: its box is open.
  kFileErrorBox,
  // The session manager's query hands a batch over, which makes the day's file;
  // the file is then made write-only, and the end's batch is appended to it.
  kWriteOnlyFile,
};

struct EndCase {
  const char* name;
  int signal;
  Before before;
  bool limited;  // under the file-size limit
};

// The programs of a group run side by side in one test process; a session
// manager of the test's own can serve only one per process.
struct EndGroup {
  const char* name;
  std::vector<EndCase> cases;
};

void PrintTo(const EndGroup& group, std::ostream* out) { *out << group.name; }

// Root may read any file: the program that meets a write-only one runs as an
// ordinary user, with the display's key readable to it.
void RunAsOrdinaryUser(std::vector<std::string>& arguments, EnvironmentChanges& environment,
                       const fs::path& home) {
  if (geteuid() != 0) {
    return;
  }
  fs::permissions(home, fs::perms::all);
  arguments.insert(arguments.begin(),
                   {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
  if (const char* key = std::getenv("XAUTHORITY"); key != nullptr && *key != '\0') {
    const fs::path copy = home / "Xauthority";
    fs::copy_file(key, copy);
    fs::permissions(copy, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    environment["XAUTHORITY"] = copy.string();
  }
}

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
    if (endCase.before == Before::kFileErrorBox || endCase.before == Before::kWriteOnlyFile) {
      manager.emplace();
      environment.emplace("SESSION_MANAGER", manager->Address());
    }
    if (endCase.before == Before::kWriteOnlyFile) {
      RunAsOrdinaryUser(arguments, environment, home);
    }
    program.emplace(arguments, environment);
  }
  LoggingRun(const LoggingRun&) = delete;
  LoggingRun& operator=(const LoggingRun&) = delete;
  ~LoggingRun() { fs::remove_all(home); }

  const EndCase& endCase;
  fs::path home;
  InstrumentSimulator sim;
  std::optional<FakeSessionManager> manager;
  std::optional<ChildProcess> program;
};

class KeptSamplesTest : public ::testing::TestWithParam<EndGroup> {
 protected:
  // The case's step before the signal; false when it failed.
  bool TakeTheStepBefore(LoggingRun& run, ::Window window) {
    const pid_t pid = run.program->Pid();
    switch (run.endCase.before) {
      case Before::kNothing:
        return true;
      case Before::kCloseQuestion:
        display.AskToClose(window);
        return display.WaitForWindow(pid, "KQVx Logger", kBound) != None;
      case Before::kHelpBox:
        return PressUntilBox(display, pid, window, XK_F1, "Information") != None;
      case Before::kFileErrorBox:
        return AskTheQuery(run) && display.WaitForWindow(pid, "KQVx Logger", kBound) != None;
      case Before::kWriteOnlyFile:
        return AskTheQuery(run) && MakeTheFileWriteOnly(run);
    }
    return false;
  }

  static bool AskTheQuery(LoggingRun& run) {
    run.manager->AskToSaveForShutdown();
    return run.manager->PumpUntil([&] { return run.manager->SaveDone(); }, kBound);
  }

  // Once the query's batch has made the file; then polls enough for the end's
  // batch to be written.
  static bool MakeTheFileWriteOnly(LoggingRun& run) {
    std::vector<fs::path> files;
    if (!run.sim.WaitUntil(
            [&](const RequestList&) {
              const fs::path documents = run.home / "Documents";
              files = fs::exists(documents) ? FilesBelow(documents) : files;
              return !files.empty() && FileText(files[0]).ends_with('\n');
            },
            kBound)) {
      return false;
    }
    fs::permissions(files[0], fs::perms::owner_write);
    const std::size_t polls = MainPolls(run.sim.Requests());
    return run.sim.WaitUntil(
        [&](const RequestList& requests) { return MainPolls(requests) >= polls + 5; }, kBound);
  }

  void ExpectKept(LoggingRun& run) {
    SCOPED_TRACE(run.endCase.name);
    const std::optional<int> status = run.program->WaitForExit(kBound);
    ASSERT_TRUE(status) << "still running";
    const std::string errors = run.program->Errors();
    ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status << "\n" << errors;
    EXPECT_EQ(WEXITSTATUS(*status), 0) << errors;

    const std::vector<fs::path> files = FilesBelow(run.home / "Documents");
    ASSERT_EQ(files.size(), 1u);
    const std::string text = FileText(files[0]);
    ASSERT_TRUE(text.ends_with('\n')) << "a cut row";
    const std::vector<std::string> lines = TextLines(text);
    ASSERT_GE(lines.size(), 2u);
    for (std::size_t i = 2; i < lines.size(); ++i) {
      EXPECT_EQ(RowFields(lines[i]).size(), 28u) << lines[i];
    }
    const std::size_t rows = lines.size() - 2;
    const std::size_t polls = MainPolls(run.sim.Requests());
    if (run.endCase.limited) {
      EXPECT_LE(text.size(), kFileSizeLimit);
      EXPECT_LT(rows, polls);
      // The file-error box showed it before the end; the end itself may find
      // no snapshot left to write.
      if (run.endCase.before != Before::kFileErrorBox) {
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

TEST_P(KeptSamplesTest, EveryEndFromOutsideKeepsTheRows) {
  std::vector<std::unique_ptr<LoggingRun>> runs;
  for (const EndCase& c : GetParam().cases) {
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
    ASSERT_TRUE(TakeTheStepBefore(*runs[i], windows[i])) << runs[i]->endCase.name;
    kill(runs[i]->program->Pid(), runs[i]->endCase.signal);
  }
  for (const auto& run : runs) {
    ExpectKept(*run);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, KeptSamplesTest,
    ::testing::Values(
        EndGroup{"WithoutManager",
                 {{"Interrupt", SIGINT, Before::kNothing, false},
                  {"TermWithCloseQuestion", SIGTERM, Before::kCloseQuestion, false},
                  {"HangUpWithHelpBox", SIGHUP, Before::kHelpBox, false},
                  {"TermUnderFileSizeLimit", SIGTERM, Before::kNothing, true}}},
        EndGroup{"FileErrorBox", {{"HangUpWithFileErrorBox", SIGHUP, Before::kFileErrorBox, true}}},
        EndGroup{"WriteOnlyFile",
                 {{"TermAppendingToAWriteOnlyFile", SIGTERM, Before::kWriteOnlyFile, false}}}),
    [](const ::testing::TestParamInfo<EndGroup>& param) { return param.param.name; });

}  // namespace
}  // namespace kqvx::test

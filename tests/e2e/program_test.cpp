// The program itself on the test's X display (Xvfb in the test runs).

#include <X11/keysym.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "shell/settings.h"
#include "x_client.h"

namespace kqvx::test {
namespace {

using ::testing::ElementsAre;

constexpr std::chrono::seconds kBound{10};
const std::string kMainCaption = "Wenk KQVx Energy Logger";

// Selects the box's text as a user would and reads it back: from the OK button
// the focus goes back onto the text, which selects all of it.
std::optional<std::string> BoxText(XClient& display, ::Window box) {
  return display.SelectionAfter(
      [&] {
        display.Focus(box);
        display.PressKey(box, XK_Tab, ShiftMask);
      },
      kBound);
}

// The tests that start the program with a display connect to it first: the
// server does not start afresh (see support/display_connection.h) while it has
// a client, so the program finds it ready.
class ProgramTest : public ::testing::Test {
 protected:
  // The program ends with the test at the latest.
  void Start(const std::vector<std::string>& options, const EnvironmentChanges& changes = {}) {
    std::vector<std::string> arguments = {KQVX_LOGGER};
    arguments.insert(arguments.end(), options.begin(), options.end());
    program.emplace(arguments, changes);
  }

  void ExpectExitStatus(int expected) {
    const std::optional<int> status = program->WaitForExit(kBound);
    ASSERT_TRUE(status) << "still running";
    ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status << "\n" << program->Errors();
    EXPECT_EQ(WEXITSTATUS(*status), expected) << program->Errors();
  }

  std::optional<ChildProcess> program;
};

TEST_F(ProgramTest, ShowsItsWindowAndEndsWithStatusZeroWhenTheUserClosesIt) {
  XClient display;
  Start({});
  const ::Window mainWindow = display.WaitForWindow(program->Pid(), kMainCaption, kBound);
  ASSERT_NE(mainWindow, None) << program->Errors();
  display.AskToClose(mainWindow);
  ExpectExitStatus(0);
}

// The minimise request is posted before the help box opens; the window handles
// it only once the box has gone and the window has been shown.
TEST_F(ProgramTest, HelpBoxComesFirstThenTheWindowShowsAndHandlesTheStartupRequest) {
  XClient display;
  Start({"-m", "-?"});
  const ::Window box = display.WaitForWindow(program->Pid(), std::nullopt, kBound);
  ASSERT_NE(box, None) << program->Errors();
  EXPECT_THAT(display.VisibleWindows(program->Pid()), ElementsAre(box));
  EXPECT_EQ(display.NameOf(box), "Information");
  shell::InitDefaults();
  EXPECT_EQ(BoxText(display, box), shell::HelpText);

  display.AskToClose(box);
  const ::Window mainWindow = display.WaitForWindow(program->Pid(), kMainCaption, kBound);
  ASSERT_NE(mainWindow, None);
  EXPECT_TRUE(display.WaitForIconifyRequest(mainWindow, kBound));
  display.AskToClose(mainWindow);
  ExpectExitStatus(0);
}

struct NoDisplayCase {
  const char* name;
  EnvironmentChanges environment;
  const char* errorLine;
};

void PrintTo(const NoDisplayCase& c, std::ostream* out) { *out << c.name; }

class ProgramWithoutDisplayTest : public ProgramTest,
                                  public ::testing::WithParamInterface<NoDisplayCase> {};

TEST_P(ProgramWithoutDisplayTest, SaysSoInOneLineAndEndsWithStatusOne) {
  Start({}, GetParam().environment);
  ExpectExitStatus(1);
  EXPECT_EQ(program->Errors(), GetParam().errorLine);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, ProgramWithoutDisplayTest,
    ::testing::Values(NoDisplayCase{"Unset",
                                    {{"DISPLAY", std::nullopt}},
                                    "kqvx-logger: cannot open display: DISPLAY is not set\n"},
                      NoDisplayCase{"NoServer",
                                    {{"DISPLAY", ":65000"}},
                                    "kqvx-logger: cannot open display: :65000\n"}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& param) { return param.param.name; });

}  // namespace
}  // namespace kqvx::test

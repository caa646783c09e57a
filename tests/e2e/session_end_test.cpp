// The program itself, connected, ended by a signal from outside: SIGTERM and
// SIGHUP (a logout) with any kind of box on screen, and SIGINT (Ctrl+C in the
// terminal that started it). Nobody answers a box at a logout: the box closes
// as by its harmless answer and the program ends with status 0.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "link_program_fixture.h"
#include "support/instrument_simulator.h"

namespace kqvx::test {
namespace {

enum class Box { kNone, kCloseQuestion, kHelp, kStartupHelp };

struct EndCase {
  const char* name;
  int signal;
  Box box;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class SessionEndTest : public LinkProgramTest, public ::testing::WithParamInterface<EndCase> {
 protected:
  void SetUp() override { sim.Start(); }

  std::vector<std::string> LinkOptions() const {
    return {"-a", "127.0.0.1", "-p", std::to_string(sim.Port())};
  }

  // Starts the program with the case's box open; the box, or the main window
  // when the case has none.
  ::Window StartWithTheBox() {
    if (GetParam().box == Box::kStartupHelp) {
      std::vector<std::string> options = LinkOptions();
      options.push_back("-?");
      Start(options);
      return display.WaitForWindow(program->Pid(), "Information", kBound);
    }
    Start(LinkOptions());
    const ::Window window = WaitForCaption(kTitle);
    if (window == None || !sim.WaitForRequests(3)) {
      return None;
    }
    if (GetParam().box == Box::kCloseQuestion) {
      display.AskToClose(window);
      return display.WaitForWindow(program->Pid(), "KQVx Logger", kBound);
    }
    return GetParam().box == Box::kHelp
               ? PressUntilBox(display, program->Pid(), window, XK_F1, "Information")
               : window;
  }

  InstrumentSimulator sim;
};

TEST_P(SessionEndTest, EndsWithStatusZero) {
  ASSERT_NE(StartWithTheBox(), None) << program->Errors();
  kill(program->Pid(), GetParam().signal);
  ExpectExitStatus(0);
  EXPECT_EQ(program->Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SessionEndTest,
    ::testing::Values(EndCase{"Interrupt", SIGINT, Box::kNone},
                      EndCase{"TermWithCloseQuestion", SIGTERM, Box::kCloseQuestion},
                      EndCase{"HangUpWithCloseQuestion", SIGHUP, Box::kCloseQuestion},
                      EndCase{"TermWithHelpBox", SIGTERM, Box::kHelp},
                      EndCase{"HangUpWithHelpBox", SIGHUP, Box::kHelp},
                      EndCase{"TermWithStartupHelpBox", SIGTERM, Box::kStartupHelp},
                      EndCase{"HangUpWithStartupHelpBox", SIGHUP, Box::kStartupHelp}),
    [](const ::testing::TestParamInfo<EndCase>& param) { return param.param.name; });

}  // namespace
}  // namespace kqvx::test

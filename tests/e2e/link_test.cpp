// The program itself, connected with -c to the simulator over TCP and over RTU:
// it connects, asks before closing while connected, ends with the session, and
// restores a link that was lost.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "support/instrument_simulator.h"
#include "x_client.h"

namespace kqvx::test {
namespace {

using std::chrono::seconds;

constexpr seconds kBound{15};
const std::string kTitle = "Plant A";

class LinkProgramTest : public ::testing::Test {
 protected:
  void Start(const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {KQVX_LOGGER, "-c", "-t", kTitle, "-s", "-1"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    program.emplace(arguments, EnvironmentChanges{{"HOME", ::testing::TempDir()}});
  }

  ::Window WaitForCaption(const std::string& caption, seconds bound = kBound) {
    return display.WaitForWindow(program->Pid(), caption, bound);
  }

  void ExpectExitStatus(int expected) {
    const std::optional<int> status = program->WaitForExit(kBound);
    ASSERT_TRUE(status) << "still running";
    ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status << "\n" << program->Errors();
    EXPECT_EQ(WEXITSTATUS(*status), expected) << program->Errors();
  }

  XClient display;  // before the program, so the display does not start afresh
  std::optional<ChildProcess> program;
};

TEST_F(LinkProgramTest, ConnectsOverTcpAndAsksBeforeClosingWhileConnected) {
  InstrumentSimulator sim;
  sim.Start();
  Start({"-a", "127.0.0.1", "-p", std::to_string(sim.Port())});
  const ::Window window = WaitForCaption(kTitle);
  ASSERT_NE(window, None) << program->Errors();
  ASSERT_TRUE(sim.WaitForRequests(3));

  display.AskToClose(window);
  const ::Window box = display.WaitForWindow(program->Pid(), "KQVx Logger", kBound);
  ASSERT_NE(box, None);
  display.PressKey(box, XK_Escape, 0);  // No: the link goes on
  const std::size_t served = sim.Requests().size();
  ASSERT_TRUE(sim.WaitForRequests(served + 2));

  display.AskToClose(window);
  const ::Window again = display.WaitForWindow(program->Pid(), "KQVx Logger", kBound);
  ASSERT_NE(again, None);
  display.PressKey(again, XK_Return, 0);  // Yes
  ExpectExitStatus(0);
}

TEST_F(LinkProgramTest, ConnectsOverRtuAndEndsWithTheSession) {
  InstrumentSimulator sim({.transport = Transport::kRtu});
  sim.Start();
  Start({"-r", "-p", sim.DevicePath()});
  ASSERT_NE(WaitForCaption(kTitle), None) << program->Errors();
  ASSERT_TRUE(sim.WaitForRequests(3));
  kill(program->Pid(), SIGTERM);
  ExpectExitStatus(0);
}

// Real time: the countdown takes about 92 s.
TEST_F(LinkProgramTest, ALostLinkIsRestoredOnceTheInstrumentAnswersAgain) {
  InstrumentSimulator sim;
  sim.Start();
  Start({"-a", "127.0.0.1", "-p", std::to_string(sim.Port())});
  ASSERT_NE(WaitForCaption(kTitle), None) << program->Errors();

  sim.InjectFault(Fault::Silence().ForReplies(Fault::kAllReplies));
  ASSERT_NE(WaitForCaption("Wait to restore communication ... 90", seconds(60)), None)
      << program->Errors();
  sim.ClearFaults();
  ASSERT_NE(WaitForCaption(kTitle, seconds(120)), None) << program->Errors();
  const std::size_t served = sim.Requests().size();
  EXPECT_TRUE(sim.WaitForRequests(served + 3));
  kill(program->Pid(), SIGTERM);
  ExpectExitStatus(0);
}

}  // namespace
}  // namespace kqvx::test

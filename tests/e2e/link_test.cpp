// The program itself, connected with -c to the simulator over TCP and over RTU:
// it connects, asks before closing while connected and ends with the session.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "link_program_fixture.h"
#include "support/instrument_simulator.h"

namespace kqvx::test {
namespace {

TEST_F(LinkProgramTest, ConnectsOverTcpAndAsksBeforeClosingWhileConnected) {
  InstrumentSimulator sim;
  sim.Start();
  const ::Window window = StartOverTcp(sim.Port());
  ASSERT_NE(window, None) << program->Errors();
  ASSERT_TRUE(sim.WaitForRequests(3));

  display.AskToClose(window);
  const ::Window box = display.WaitForWindow(program->Pid(), "KQVx Logger", kBound);
  ASSERT_NE(box, None);
  AnswerNo(box);  // the link goes on
  const std::size_t served = sim.Requests().size();
  ASSERT_TRUE(sim.WaitForRequests(served + 2));

  display.AskToClose(window);
  const ::Window again = display.WaitForWindow(program->Pid(), "KQVx Logger", kBound);
  ASSERT_NE(again, None);
  AnswerYes(again);
  ExpectExitStatus(0);
}

// Without the window the program cannot go on: it ends as with the session,
// and no widget is used after the toolkit has destroyed it.
TEST_F(LinkProgramTest, EndsWhenItsWindowIsDestroyedFromOutside) {
  InstrumentSimulator sim;
  sim.Start();
  const ::Window window = StartOverTcp(sim.Port());
  ASSERT_NE(window, None) << program->Errors();
  ASSERT_TRUE(sim.WaitForRequests(3));
  display.Destroy(window);
  ExpectExitStatus(0);
  EXPECT_EQ(program->Errors().find("CRITICAL"), std::string::npos) << program->Errors();
}

// The simulator's port with 65536 added: cut to 16 bits, it would reach it.
TEST_F(LinkProgramTest, APortOptionPast65535FailsTheConnection) {
  InstrumentSimulator sim;
  sim.Start();
  Start({"-a", "127.0.0.1", "-p", std::to_string(sim.Port() + 65536)});
  ASSERT_NE(WaitForCaption("Disconnected..."), None) << program->Errors();
  EXPECT_TRUE(sim.Requests().empty());
  kill(program->Pid(), SIGTERM);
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

}  // namespace
}  // namespace kqvx::test

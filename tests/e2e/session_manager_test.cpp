// The program under a desktop session manager (XSMP): the manager's "save
// yourself" before a shut-down is answered, its "die" ends the program with
// status 0, and a manager that vanishes leaves the program running.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

#include "link_program_fixture.h"
#include "session_manager_fake.h"
#include "support/instrument_simulator.h"

namespace kqvx::test {
namespace {

class SessionManagerTest : public LinkProgramTest {
 protected:
  void StartUnderTheManager() {
    sim.Start();
    // The program registers before its window shows.
    Start({"-a", "127.0.0.1", "-p", std::to_string(sim.Port())},
          {{"SESSION_MANAGER", manager.Address()}});
    ASSERT_TRUE(manager.PumpUntil([&] { return manager.Registered(); }, kBound))
        << program->Errors();
    ASSERT_NE(WaitForCaption(kTitle), None) << program->Errors();
    ASSERT_TRUE(sim.WaitForRequests(3));
  }

  InstrumentSimulator sim;
  FakeSessionManager manager;
};

TEST_F(SessionManagerTest, SavesBeforeTheShutdownAndEndsWhenToldToDie) {
  ASSERT_NO_FATAL_FAILURE(StartUnderTheManager());
  manager.AskToSaveForShutdown();
  ASSERT_TRUE(manager.PumpUntil([&] { return manager.SaveDone(); }, kBound)) << program->Errors();
  manager.TellToDie();
  ExpectExitStatus(0);
  EXPECT_EQ(program->Errors(), "");
}

TEST_F(SessionManagerTest, GoesOnWhenTheManagerVanishes) {
  ASSERT_NO_FATAL_FAILURE(StartUnderTheManager());
  manager.Vanish();
  const std::size_t served = sim.Requests().size();
  ASSERT_TRUE(sim.WaitForRequests(served + 3)) << program->Errors();
  kill(program->Pid(), SIGTERM);
  ExpectExitStatus(0);
  EXPECT_EQ(program->Errors(), "");
}

}  // namespace
}  // namespace kqvx::test

// The program itself restores a lost link by itself once the instrument
// answers again.

#include <gtest/gtest.h>

#include <csignal>

#include "link_program_fixture.h"
#include "support/instrument_simulator.h"

namespace kqvx::test {
namespace {

// Real time: the countdown takes about 92 s.
TEST_F(LinkProgramTest, ALostLinkIsRestoredOnceTheInstrumentAnswersAgain) {
  InstrumentSimulator sim;
  sim.Start();
  ASSERT_NE(StartOverTcp(sim.Port()), None) << program->Errors();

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

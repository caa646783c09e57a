// The program itself over RTU: the link is lost, and while the restore
// countdown runs the instrument is back and the user chooses Connect!. The
// countdown ends there: the new link is not lost at its first error (the count
// starts from 0 again), and the window's title follows the link, also past the
// moment at which the countdown would have reconnected by itself.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

#include "link_program_fixture.h"
#include "support/instrument_simulator.h"
#include "support/x_test_input.h"

namespace kqvx::test {
namespace {

using std::chrono::steady_clock;

// From the countdown's first tick (90 seconds left) to its reconnect, and a
// few seconds more.
constexpr seconds kPastTheCountdown{95};

// Real time: the countdown's own end comes about 92 s after the loss.
TEST_F(LinkProgramTest, AConnectByHandDuringTheCountdownEndsIt) {
  InstrumentSimulator sim({.transport = Transport::kRtu});
  sim.Start();
  Start({"-r", "-p", sim.DevicePath()});
  const ::Window window = WaitForCaption(kTitle);
  ASSERT_NE(window, None) << program->Errors();

  sim.InjectFault(Fault::Silence().ForReplies(Fault::kAllReplies));
  ASSERT_NE(WaitForCaption("Wait to restore communication ... 90", seconds(60)), None)
      << program->Errors();
  const steady_clock::time_point firstTick = steady_clock::now();
  sim.ClearFaults();
  XTestInput input;
  input.Focus(window);
  input.PressChords(kConnectChords);
  // Over RTU the new link's first receive takes up stray bytes and reports no
  // answer on a quiet line: an error that a count left at 10 would make the
  // eleventh.
  ASSERT_NE(WaitForCaption(kTitle), None) << program->Errors();

  const auto notTheTitle = [](const std::string& caption) { return caption != kTitle; };
  const auto left = kPastTheCountdown - (steady_clock::now() - firstTick);
  EXPECT_FALSE(display.WaitForName(window, notTheTitle,
                                   std::chrono::duration_cast<std::chrono::milliseconds>(left)))
      << display.NameOf(window).value_or("");
  EXPECT_TRUE(display.WaitForIconName(
      window, [](const std::string& title) { return title.find("W  ") != std::string::npos; },
      kBound))
      << "the application title shows no values";
  kill(program->Pid(), SIGTERM);
  ExpectExitStatus(0);
}

}  // namespace
}  // namespace kqvx::test

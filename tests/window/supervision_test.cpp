// Connecting, disconnecting, counting link errors and restoring a lost link,
// against the simulator.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "linked_window_fixture.h"
#include "platform/date_time.h"
#include "support/silent_listener.h"

namespace kqvx::test {
namespace {

using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::HasSubstr;

class SupervisionTest : public LinkedWindowFixture {
 protected:
  void SetUp() override {
    LinkedWindowFixture::SetUp();
    platform::SetNowSourceForTest(
        [] { return platform::DateTime::FromParts(2025, 1, 27, 9, 5, 7); });  // a Monday
    ShowWindow();
  }
  void TearDown() override {
    LinkedWindowFixture::TearDown();
    platform::SetNowSourceForTest({});
  }

  void ReportReceiveErrors(int count, std::int32_t code) {
    for (int i = 0; i < count; ++i) {
      Event(shell::evReceiveResult, code);
    }
  }
};

TEST_F(SupervisionTest, CountsErrorsSilentlyTwiceThenLogsAndAtTheTenthDeclaresTheLoss) {
  struct Step {
    std::int64_t kind;
    std::int32_t code;
    int countAfter;
    std::string logLine;  // "" for none
  };
  const std::vector<Step> steps = {
      {shell::evReceiveResult, 0, 0, ""},
      {shell::evSendResult, 110, 0, ""},
      {shell::evSendResult, 104, 1, ""},
      {shell::evReceiveResult, -2000007, 2, ""},
      {shell::evSendResult, 32, 3, "Send Err: 32 ... 2"},
      {shell::evReceiveResult, -2000009, 4, "Recv Err: -2000009 ... 3"},
  };
  for (const Step& step : steps) {
    const std::size_t lines = form->Logm->LineCount();
    Event(step.kind, step.code);
    EXPECT_EQ(form->CommErrorCount, step.countAfter) << step.code;
    if (step.logLine.empty()) {
      EXPECT_EQ(form->Logm->LineCount(), lines) << step.code;
    } else {
      EXPECT_EQ(form->Logm->Lines().back(), "250127_090507 " + step.logLine);
    }
  }
  EXPECT_EQ(form->kqvxstb->SimpleText(), " Monday 09:05:07 Communication Error: -2000009");

  for (int i = 4; i < 9; ++i) {
    Event(shell::evReceiveResult, 5);
  }
  EXPECT_FALSE(form->restoretimer->Enabled());
  Event(shell::evReceiveResult, 5);  // the tenth
  EXPECT_EQ(form->CommErrorCount, 10);
  EXPECT_EQ(app.Title(), "Communication lost!");
  EXPECT_EQ(form->Caption(), "Communication lost!");
  EXPECT_TRUE(Logged("Recv Err: 5 ... 9"));
  EXPECT_EQ(form->Logm->Lines().back(), "250127_090507 Try to restore communication...");
  EXPECT_EQ(form->RestoreCountdown, 91);
  EXPECT_TRUE(form->restoretimer->Enabled());

  // While lost, a late error is logged with 10 and starts the countdown again.
  form->restoretimer->Tick();
  PumpUntil([&] { return app.PendingCount() == 0; });
  EXPECT_EQ(form->Caption(), "Wait to restore communication ... 90");
  Event(shell::evSendResult, 104);
  EXPECT_TRUE(Logged("Send Err: 104 ... 10"));
  EXPECT_EQ(form->RestoreCountdown, 91);
  EXPECT_EQ(form->CommErrorCount, 10);
}

TEST_F(SupervisionTest, LosingALiveLinkDisconnectsAndTheCountdownConnectsAgain) {
  InstrumentSimulator sim;
  sim.Start();
  PointAt(sim);
  form->ConnectMNClick();
  ASSERT_TRUE(Connected());
  const std::shared_ptr<link::PollingThread> first = Thread();

  ReportReceiveErrors(10, -2000001);
  EXPECT_EQ(Thread(), nullptr);
  EXPECT_TRUE(first->Terminated());
  EXPECT_TRUE(form->ConnectMN->Enabled());
  EXPECT_EQ(form->CommErrorCount, 10);
  ASSERT_TRUE(PumpUntil([&] { return first->Finished(); }));

  for (int tick = 0; tick < 91; ++tick) {
    form->restoretimer->Tick();
  }
  EXPECT_EQ(Thread(), nullptr);
  form->restoretimer->Tick();  // the 92nd posts -1 and reconnects
  EXPECT_TRUE(Logged("Re-Connecting."));
  EXPECT_FALSE(form->restoretimer->Enabled());
  EXPECT_EQ(form->CommErrorCount, 0);
  ASSERT_NE(Thread(), nullptr);
  ASSERT_TRUE(Connected());
  EXPECT_EQ(form->Caption(), shell::Settings.WindowTitle);
}

// A peer that sends each request back: same identifier, unit and function,
// but no data. Each poll counts its errors, and the link is lost and restored
// as with a silent one.
TEST_F(SupervisionTest, AnEchoingPeerOverTcpLosesTheLinkAndCountsDown) {
  InstrumentSimulator sim;
  sim.Start();
  PointAt(sim);
  form->ConnectMNClick();
  ASSERT_TRUE(Connected());
  sim.InjectFault(Fault::Echo().ForReplies(Fault::kAllReplies));
  // The title says "Communication lost!" until the ending thread's own
  // evDisconnected comes; the log keeps what happened.
  ASSERT_TRUE(PumpUntil([&] { return Logged("Try to restore communication..."); }));
  EXPECT_TRUE(form->restoretimer->Enabled());
  EXPECT_EQ(Thread(), nullptr);
  form->restoretimer->Tick();
  ASSERT_TRUE(PumpUntil([&] { return form->Caption() == "Wait to restore communication ... 90"; }));
}

// The port field as typed: a text that names no port fails the connection as
// a host that does not resolve does, and reaches no port at all (the
// simulator's own plus 65536 would reach the simulator if cut to 16 bits).
TEST_F(SupervisionTest, APortTextThatNamesNoPortFailsTheConnection) {
  InstrumentSimulator sim;
  sim.Start();
  PointAt(sim);
  const std::string wrapped = std::to_string(sim.Port() + 65536);
  int failed = 0;
  for (const std::string port : {"0", "65536", "99999", "-1", "abc", wrapped.c_str()}) {
    form->prte->SetText(port);
    form->ConnectMNClick();
    ++failed;
    ASSERT_TRUE(PumpUntil([&] { return CountLogged("Ending ModbusTCP...") == failed; })) << port;
    EXPECT_EQ(CountLogged("Connection error:6"), failed) << port;
  }
  EXPECT_FALSE(Logged("Connected... 127.0.0.1:" + wrapped));
  EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(SupervisionTest, ARestoreAttemptThatFailsCountsDownAgain) {
  InstrumentSimulator sim;
  PointAt(sim);
  sim.Stop();  // nothing serves: the connection is refused or silent
  ReportReceiveErrors(10, 104);
  ASSERT_EQ(CountLogged("Try to restore communication..."), 1);
  for (int tick = 0; tick < 92; ++tick) {
    form->restoretimer->Tick();
  }
  ASSERT_TRUE(PumpUntil([&] { return CountLogged("Try to restore communication...") == 2; }));
  EXPECT_TRUE(form->restoretimer->Enabled());
  EXPECT_EQ(form->RestoreCountdown, 91);
  EXPECT_EQ(Thread(), nullptr);
}

// A connect of the user's during the countdown ends it: the timer stops, the
// count starts again from 0 (the first error of the new link is not the
// eleventh), and the title follows the new link.
TEST_F(SupervisionTest, AConnectByHandEndsTheCountdown) {
  InstrumentSimulator sim;
  sim.Start();
  PointAt(sim);
  ReportReceiveErrors(10, 104);
  form->restoretimer->Tick();
  ASSERT_TRUE(form->restoretimer->Enabled());
  form->ConnectMNClick();
  EXPECT_FALSE(form->restoretimer->Enabled());
  EXPECT_EQ(form->CommErrorCount, 0);
  ASSERT_TRUE(Connected());
  const std::shared_ptr<link::PollingThread> manual = Thread();
  ASSERT_TRUE(sim.WaitForRequests(sim.Requests().size() + 2));
  PumpUntil([&] { return app.PendingCount() == 0; });
  EXPECT_EQ(form->Caption(), shell::Settings.WindowTitle);
  form->ConnectMNClick();  // a second connect while the link runs does nothing
  EXPECT_EQ(Thread(), manual);
  EXPECT_FALSE(manual->Terminated());
}

// The loss handles the messages that wait: a connect among them makes a link
// that no countdown follows.
TEST_F(SupervisionTest, AConnectHandledWhileTheLossIsDeclaredStartsNoCountdown) {
  InstrumentSimulator sim;
  sim.Start();
  PointAt(sim);
  ReportReceiveErrors(9, 104);
  shell::PostDeviceEvent(shell::evConnectRequest, 0);
  Event(shell::evReceiveResult, 104);  // the tenth
  EXPECT_FALSE(form->restoretimer->Enabled());
  EXPECT_FALSE(Logged("Try to restore communication..."));
  ASSERT_TRUE(Connected());
  EXPECT_EQ(form->Caption(), shell::Settings.WindowTitle);
}

// Connect! waits for the thread it replaces, handling messages meanwhile: a
// connect request handled in that wait does nothing, and one polling thread
// runs afterwards, whatever the order.
TEST_F(SupervisionTest, AConnectRequestDuringTheWaitOfAConnectDoesNothing) {
  InstrumentSimulator sim;
  sim.Start();
  PointAt(sim);
  form->ConnectMNClick();
  ASSERT_TRUE(Connected());
  sim.InjectFault(Fault::Delay(400).ForReplies(Fault::kAllReplies));
  const std::size_t served = sim.Requests().size();
  ASSERT_TRUE(sim.WaitForRequests(served + 1));  // an exchange is under way
  // Held here too, so that a wait that loses its own reference still finds it.
  const std::shared_ptr<link::PollingThread> old = Thread();
  form->DisconnectMNClick();
  shell::PostDeviceEvent(shell::evConnectRequest, 0);
  form->ConnectMNClick();
  // A second thread would have logged its start long before the first is
  // through its identification.
  ASSERT_TRUE(Connected());
  EXPECT_EQ(CountLogged("TCP Start..."), 2) << "one thread before, one after";
  ASSERT_NE(Thread(), nullptr);
  EXPECT_FALSE(Thread()->Terminated());
}

// A disconnect handled in that wait (the close question's, the session end's)
// leaves nothing to start: the connect starts no thread.
TEST_F(SupervisionTest, ADisconnectDuringTheWaitOfAConnectLeavesItUndone) {
  InstrumentSimulator sim;
  sim.Start();
  PointAt(sim);
  form->ConnectMNClick();
  ASSERT_TRUE(Connected());
  form->DisconnectMNClick();
  shell::PostDeviceEvent(shell::evDisconnectRequest, 0);
  form->ConnectMNClick();
  ASSERT_TRUE(PumpUntil([&] { return app.PendingCount() == 0; }));
  EXPECT_EQ(Thread(), nullptr);
  EXPECT_EQ(CountLogged("TCP Start..."), 1);
  EXPECT_TRUE(form->ConnectMN->Enabled());
}

TEST_F(SupervisionTest, DisconnectWithoutALinkDoesNothing) {
  form->kqvxstb->SetSimpleText("before");
  const std::size_t pending = app.PendingCount();
  form->DisconnectMNClick();
  EXPECT_EQ(app.PendingCount(), pending);
  EXPECT_EQ(form->kqvxstb->SimpleText(), "before");
}

// Disconnect while the connect waits for a host that does not answer, then
// connect to one that does: the abandoned connect gives up at once, and the
// new link is and stays the one the window shows, until it is disconnected.
TEST_F(SupervisionTest, AnAbandonedConnectGivesUpAndLeavesTheNextLinkAlone) {
  const SilentListener silent;
  ASSERT_NE(silent.Port(), "0");
  InstrumentSimulator sim;
  sim.Start();
  PointAt(sim);
  form->prte->SetText(silent.Port());
  form->ConnectMNClick();
  ASSERT_TRUE(PumpUntil([&] { return Logged("TCP Start..."); }));
  const std::shared_ptr<link::PollingThread> abandoned = Thread();
  form->DisconnectMNClick();
  form->prte->SetText(std::to_string(sim.Port()));
  form->ConnectMNClick();
  EXPECT_TRUE(abandoned->Finished()) << "still waiting for its connect";
  EXPECT_TRUE(Logged("Connection error:125"));
  ASSERT_TRUE(Connected());
  ASSERT_TRUE(sim.WaitForRequests(sim.Requests().size() + 2));
  PumpUntil([&] { return app.PendingCount() == 0; });
  EXPECT_FALSE(form->ConnectMN->Enabled());
  EXPECT_TRUE(form->DisconnectMN->Enabled());
  EXPECT_EQ(form->Caption(), shell::Settings.WindowTitle);

  const std::shared_ptr<link::PollingThread> live = Thread();
  form->DisconnectMNClick();
  ASSERT_TRUE(PumpUntil([&] { return live->Finished() && app.PendingCount() == 0; }));
  EXPECT_TRUE(form->ConnectMN->Enabled());
  EXPECT_EQ(form->Caption(), "Disconnected...");
}

// The old thread lets go of its serial port (and lock file) before the new one
// opens it, and its late evDisconnected does not show over the new link.
TEST_F(SupervisionTest, AQuickReconnectOverRtuWaitsForTheOldThread) {
  InstrumentSimulator sim({.transport = Transport::kRtu});
  sim.Start();
  PointAt(sim);
  form->ConnectMNClick();
  ASSERT_TRUE(Connected());
  const std::shared_ptr<link::PollingThread> first = Thread();
  form->DisconnectMNClick();
  form->ConnectMNClick();
  EXPECT_TRUE(first->Finished());
  ASSERT_TRUE(Connected());
  const std::size_t linesBefore = form->Logm->LineCount();
  ASSERT_TRUE(sim.WaitForRequests(sim.Requests().size() + 2));
  PumpUntil([&] { return app.PendingCount() == 0; });
  EXPECT_FALSE(form->ConnectMN->Enabled());
  EXPECT_NE(form->Caption(), "Disconnected...");
  EXPECT_FALSE(Logged("Connection error:9"));
  EXPECT_GE(form->Logm->LineCount(), linesBefore);
}

}  // namespace
}  // namespace kqvx::test

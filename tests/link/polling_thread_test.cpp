// The ways through a polling thread's life: a refused or missing connection,
// an error inside identification or the poll loop, and the end asked for by
// the window, also in the middle of a poll.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "link/instrument_info.h"
#include "link/link_events.h"
#include "link/polling_fixture.h"
#include "link/serial_polling_thread.h"
#include "link/shared_data.h"
#include "link/tcp_polling_thread.h"
#include "platform/unique_fd.h"
#include "shell/device_event.h"
#include "shell/settings.h"

namespace kqvx::test {
namespace {

using ::testing::ElementsAre;

// A loopback port that the kernel chose and that nobody listens on, so a
// connection to it is refused.
class RefusingPort {
 public:
  RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    if (::bind(fd_.Get(), raw, length) == 0 && ::getsockname(fd_.Get(), raw, &length) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  std::string Text() const { return std::to_string(port_); }

 private:
  platform::UniqueFd fd_;
  std::uint16_t port_ = 0;
};

// The TCP thread with an error raised at its next identification or poll
// request once `failing` is set.
class FailingTcpThread : public link::TClntTcpTh {
 public:
  using TClntTcpTh::TClntTcpTh;
  std::atomic<bool> failing{false};

 protected:
  std::uint8_t RequestDevice() const override {
    if (failing) {
      throw std::runtime_error("injected fault");
    }
    return TClntTcpTh::RequestDevice();
  }
};

TEST_F(PollingTest, RefusedTcpConnectionStillPassesTheLoopStartAndEnd) {
  const RefusingPort port;
  thread = platform::Thread::Create<link::TClntTcpTh>("127.0.0.1", port.Text());
  ASSERT_TRUE(WaitForEvent(shell::evDisconnected, 2));
  ASSERT_TRUE(PumpUntil([&] { return thread->Finished(); }));
  EXPECT_THAT(lines, ElementsAre("TCP Start...", "Connection error:111", "Running...",
                                 "Ending ModbusTCP..."));
  EXPECT_THAT(events, ElementsAre(DeviceEvent{72, 0}, DeviceEvent{20, 0}, DeviceEvent{70, 0},
                                  DeviceEvent{71, 0}, DeviceEvent{73, 0}, DeviceEvent{70, 0}));
  // The window may still tell a thread that ended by itself to end.
  thread->Terminate();
  EXPECT_TRUE(thread->Terminated());
}

TEST_F(PollingTest, MissingSerialDeviceIsReportedAsNine) {
  shell::Settings.SerialDevice = HomeFolder() + "/no-such-tty";
  thread = platform::Thread::Create<link::TSerialTh>();
  ASSERT_TRUE(WaitForEvent(shell::evDisconnected, 2));
  ASSERT_TRUE(PumpUntil([&] { return thread->Finished(); }));
  EXPECT_THAT(lines, ElementsAre("RTU Start...", "Connection error:9"));
  EXPECT_THAT(events, ElementsAre(DeviceEvent{72, 0}, DeviceEvent{20, 0}, DeviceEvent{70, 0},
                                  DeviceEvent{70, 0}));
}

TEST_F(PollingTest, ErrorInsideIdentificationEndsTheThread) {
  const InstrumentSimulator& sim = Simulate({.kind = InstrumentKind::kKqv3});
  const auto failing = std::make_shared<FailingTcpThread>("127.0.0.1", std::to_string(sim.Port()));
  failing->failing = true;
  Run(failing);
  ASSERT_TRUE(WaitForEvent(shell::evDisconnected, 2));
  ASSERT_TRUE(PumpUntil([&] { return thread->Finished(); }));
  EXPECT_THAT(lines,
              ElementsAre("TCP Start...", "Connected... 127.0.0.1:" + std::to_string(sim.Port()),
                          "Initialization error:0"));
  EXPECT_THAT(events, ElementsAre(DeviceEvent{72, 0}, DeviceEvent{20, 0}, DeviceEvent{70, 0},
                                  DeviceEvent{70, 0}));
}

TEST_F(PollingTest, ErrorInsideThePollLoopEndsTheLinkInTheOpen) {
  const InstrumentSimulator& sim = Simulate({.kind = InstrumentKind::kKqv1});
  const auto failing = std::make_shared<FailingTcpThread>("127.0.0.1", std::to_string(sim.Port()));
  Run(failing);
  ASSERT_TRUE(WaitForEvent(shell::evValuesReady));
  failing->failing = true;
  ASSERT_TRUE(WaitForEvent(shell::evDisconnected, 2));
  ASSERT_TRUE(PumpUntil([&] { return thread->Finished(); }));
  EXPECT_EQ(lines.back(), "Polling error: injected fault");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Ending ModbusTCP..."), 0);
  const std::vector<DeviceEvent> significant = Significant();
  EXPECT_THAT(std::vector(significant.end() - 2, significant.end()),
              ElementsAre(DeviceEvent{70, 0}, DeviceEvent{70, 0}));
}

// The end asked for while a reply is awaited gives up the poll there: no
// result of the abandoned receive, no values, no further request.
TEST_F(PollingTest, EndAskedForDuringAPollGivesUpThePoll) {
  InstrumentSimulator& sim = FaultTheSecondPoll(InstrumentKind::kKqv1, 400,
                                                Fault::Delay(300).ForRegister(kMainValueRegister));
  sim.ClearRequests();
  ASSERT_TRUE(PumpUntil([&] { return !sim.Requests().empty(); }));
  thread->Terminate();
  const std::size_t pollsBefore = polls.size();
  ASSERT_TRUE(WaitForEvent(shell::evDisconnected));
  ASSERT_TRUE(PumpUntil([&] { return thread->Finished(); }));
  EXPECT_EQ(polls.size(), pollsBefore);
  EXPECT_THAT(std::vector(events.end() - 3, events.end()),
              ElementsAre(Activity('>'), DeviceEvent{78, 0}, DeviceEvent{70, 0}));
  EXPECT_EQ(lines.back(), "Ending ModbusTCP...");
  EXPECT_EQ(sim.Requests().size(), 1u);
}

// Identification too stops at the exchange under way; the thread then logs its
// end and releases the connection, announcing no running link.
TEST_F(PollingTest, EndAskedForDuringIdentificationStopsItThere) {
  InstrumentSimulator& sim = Simulate({.kind = InstrumentKind::kKqv3});
  sim.InjectFault(Fault::Silence().ForRegister(1888));
  StartTcp();
  ASSERT_TRUE(PumpUntil([&] { return !sim.Requests().empty(); }));
  thread->Terminate();
  ASSERT_TRUE(WaitForEvent(shell::evDisconnected));
  ASSERT_TRUE(PumpUntil([&] { return thread->Finished(); }));
  EXPECT_THAT(sim.Requests(), ElementsAre(ReceivedRequest{1, 4, 1888, 40}));
  EXPECT_THAT(lines,
              ElementsAre("TCP Start...", "Connected... 127.0.0.1:" + std::to_string(sim.Port()),
                          "Ending ModbusTCP..."));
  EXPECT_EQ(Count(shell::evReceiveResult), 0u);
  EXPECT_EQ(Count(shell::evConnected), 0u) << "a link told to end was announced as running";
}

// A thread whose link the window has left behind (a new link begun) stores no
// instrument texts and no data folder, however its identification goes on.
TEST_F(PollingTest, ASupersededThreadStoresNoInstrumentTexts) {
  InstrumentSimulator& sim = Simulate({.kind = InstrumentKind::kKqv3});
  sim.InjectFault(Fault::Delay(300).ForRegister(1888));
  const std::string folder = shell::DataFolder();
  StartTcp();
  ASSERT_TRUE(PumpUntil([&] { return !sim.Requests().empty(); }));
  link::SupersedeLinks();
  ASSERT_TRUE(WaitForLine("Running..."));
  EXPECT_EQ(sim.Requests().size(), 5u) << "identification went on";
  const link::TInstrumentInfo info = link::InstrumentInfo();
  EXPECT_EQ(info.MainUnitName, "");
  EXPECT_EQ(info.ModuleName[0], "");
  EXPECT_EQ(info.FirmwareText, "");
  EXPECT_EQ(info.NetIp, "");
  EXPECT_EQ(shell::DataFolder(), folder);
}

// Once a newer link has begun, an old thread that ends its poll posts nothing
// and announces no values, so nothing of it reaches the new link; its log
// lines still come.
TEST_F(PollingTest, ASupersededThreadPostsNothingMoreButStillLogs) {
  InstrumentSimulator& sim = FaultTheSecondPoll(InstrumentKind::kKqv1, 400,
                                                Fault::Delay(300).ForRegister(kMainValueRegister));
  sim.ClearRequests();
  ASSERT_TRUE(PumpUntil([&] { return !sim.Requests().empty(); }));
  link::SupersedeLinks();
  thread->Terminate();
  link::ForgetMainValuesForTest();
  ASSERT_TRUE(PumpUntil([&] { return app.PendingCount() == 0; }));  // posted before
  const std::size_t eventsBefore = events.size();
  ASSERT_TRUE(PumpUntil([&] { return thread->Finished() && app.PendingCount() == 0; }));
  EXPECT_EQ(lines.back(), "Ending ModbusTCP...");
  EXPECT_EQ(events.size(), eventsBefore);
  EXPECT_EQ(Count(shell::evDisconnected), 0u);
  EXPECT_EQ(link::TakeAnnouncedRecord(0, 0).V01, 0.0) << "no values of the dropped poll wait";
}

TEST_F(PollingTest, ThreadLetGoOfByTheWindowEndsAndFreesItself) {
  Simulate({.kind = InstrumentKind::kKqv1});
  StartTcp();
  ASSERT_TRUE(WaitForEvent(shell::evValuesReady));
  thread->Terminate();
  const std::weak_ptr<platform::Thread> watched = thread;
  thread.reset();
  ASSERT_TRUE(PumpUntil([&] { return watched.expired() && Count(shell::evDisconnected) == 1; }));
  EXPECT_EQ(lines.back(), "Ending ModbusTCP...");
}

// At program end the event loop stops turning while the thread may wait in a
// synchronous call (a log line, or taking a command): the call is let go
// unrun, and the thread still ends once asked to.
TEST_F(PollingTest, ThreadEndsOnceTheApplicationHasShutDown) {
  Simulate({.kind = InstrumentKind::kKqv1});
  StartTcp();
  ASSERT_TRUE(WaitForEvent(shell::evValuesReady));
  const std::size_t linesBefore = lines.size();
  app.Terminate();
  thread->Terminate();
  EXPECT_TRUE(thread->WaitFor(kBoundMs));
  EXPECT_EQ(lines.size(), linesBefore) << "no line is added once the loop has stopped";
}

}  // namespace
}  // namespace kqvx::test

// The TCP transport against the simulator on a loopback port.

#include "link/tcp_transport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <initializer_list>
#include <string>
#include <vector>

#include "link/modbus_frames.h"
#include "link/reply_readers.h"
#include "link/transport_fixture.h"
#include "platform/write_all.h"
#include "support/sim_tcp_listener.h"

namespace kqvx::test {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// MBAP header, function code, byte count and the data.
constexpr int kPollReplyLength = 7 + 2 + kPollDataBytes;
constexpr int kBoundMs = 5000;  // only ever reached when something is broken

class TcpTransportTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    sim_.Start();
    ASSERT_EQ(socket_.Connect("127.0.0.1", std::to_string(sim_.Port())), 0);
  }

  link::LinkState& State() { return transport_.State(); }
  // The transaction identifier that the reply carries back.
  int ReplyId() { return State().ReplyBuffer.At(1) << 8 | State().ReplyBuffer.At(2); }

  InstrumentSimulator sim_;
  platform::TcpSocket socket_;
  link::TcpTransport transport_{socket_, Recorder()};
};

TEST_F(TcpTransportTest, ReadsTheWholeReplyAndPostsBothResults) {
  EXPECT_EQ(State().ReplyTimeoutMs, 600);
  EXPECT_FALSE(transport_.IsRtu());
  Poll(transport_);
  EXPECT_EQ(State().LinkError, 0);
  EXPECT_EQ(State().ReplyLength, kPollReplyLength);
  EXPECT_EQ(ReplyId(), 0) << "a thread's first request carries 0";
  EXPECT_EQ(State().ReplyBuffer.At(transport_.FunctionCodePos()), 4);
  EXPECT_EQ(State().ReplyBuffer.At(transport_.DataPos(0) - 1), kPollDataBytes);
  ExpectMainValueData(transport_, sim_);
  EXPECT_THAT(TakeEvents(), ElementsAre(DeviceEvent{78, 0}, DeviceEvent{77, 0}));
  EXPECT_THAT(sim_.Requests(), ElementsAre(ReceivedRequest{1, 4, 6, 70}));
  EXPECT_THAT(echoes, IsEmpty());

  Poll(transport_);
  EXPECT_EQ(ReplyId(), 1);
}

TEST_F(TcpTransportTest, HandsAnExceptionReplyOn) {
  sim_.InjectFault(Fault::Exception(2));
  Poll(transport_);
  EXPECT_EQ(State().LinkError, 0);
  EXPECT_EQ(State().ReplyLength, 9);
  EXPECT_EQ(link::ExceptionText(State().ReplyBuffer, transport_.FunctionCodePos()),
            "Error: Illegal data address");
}

TEST_F(TcpTransportTest, SilenceTimesOutWithTheNextId) {
  State().ReplyBuffer.At(1) = 0xA5;
  sim_.InjectFault(Fault::Silence());
  Poll(transport_);
  EXPECT_EQ(State().LinkError, -2000001);
  EXPECT_EQ(State().ReplyLength, 0);
  EXPECT_EQ(State().ReplyBuffer.At(1), 0xA5) << "the buffer is left as it was";
  EXPECT_THAT(TakeEvents(), ElementsAre(DeviceEvent{78, 0}, DeviceEvent{77, -2000001}));
}

TEST_F(TcpTransportTest, IdAfter65535Is1) {
  State().RequestId = 65535;
  Poll(transport_);
  EXPECT_EQ(ReplyId(), 65535);
  Poll(transport_);
  EXPECT_EQ(ReplyId(), 1);
  EXPECT_EQ(State().RequestId, 2);
}

TEST_F(TcpTransportTest, TimeOutAfter65535Reports2000001) {
  State().RequestId = 65535;
  sim_.InjectFault(Fault::Silence());
  Poll(transport_);
  EXPECT_EQ(State().LinkError, -2000001);
}

TEST_F(TcpTransportTest, EchoesTheRequestOnlyWhenAsked) {
  State().RequestId = 0x0123;
  transport_.Send(1, 3, 0, 10, true);
  transport_.Receive();
  transport_.Send(1, 3, 0, 10, false);
  transport_.Receive();
  EXPECT_THAT(echoes, ElementsAre("01 23 00 00 00 06 01 03 00 00 00 0A"));
}

TEST_F(TcpTransportTest, OversizedReplyIsCutAt512AndTheRestStaysOnTheSocket) {
  sim_.InjectFault(Fault::Oversized(600));
  Poll(transport_);
  EXPECT_EQ(State().LinkError, 0);
  EXPECT_EQ(State().ReplyLength, 512);
  EXPECT_EQ(State().ReplyBuffer.At(513), 0) << "nothing past 512";

  std::array<std::uint8_t, 600> rest{};
  ASSERT_TRUE(socket_.WaitReadable(kBoundMs));
  EXPECT_EQ(socket_.ReadOnce(rest), 600 - 512);
}

TEST_F(TcpTransportTest, SplitReplyIsGatheredWhole) {
  sim_.InjectFault(Fault::Split(200));
  Poll(transport_);
  EXPECT_EQ(State().LinkError, 0);
  EXPECT_EQ(State().ReplyLength, kPollReplyLength);
  ExpectMainValueData(transport_, sim_);
}

TEST_F(TcpTransportTest, FrameStillShortAtTheDeadlineIsHandedOnAsATimeOut) {
  sim_.InjectFault(Fault::Split(1500));
  Poll(transport_);
  EXPECT_EQ(State().LinkError, -2000001);
  EXPECT_EQ(State().ReplyLength, kPollReplyLength / 2);
  EXPECT_EQ(ReplyId(), 0) << "the bytes that came are in the buffer";
  EXPECT_THAT(TakeEvents(), ElementsAre(DeviceEvent{78, 0}, DeviceEvent{77, -2000001}));
}

TEST_F(TcpTransportTest, PeerClosingGives104) {
  sim_.InjectFault(Fault::Close());
  Poll(transport_);
  EXPECT_EQ(State().LinkError, 104);
  EXPECT_EQ(State().ReplyLength, 0);
  EXPECT_THAT(TakeEvents(), ElementsAre(DeviceEvent{78, 0}, DeviceEvent{77, 104}));
}

// Without MSG_NOSIGNAL the second send would end the process with SIGPIPE.
TEST_F(TcpTransportTest, SendToAClosedPeerReportsAnErrorNumber) {
  sim_.InjectFault(Fault::Close());
  Poll(transport_);
  // The first send after the close still leaves; the peer's reset fails a later one.
  int error = 0;
  for (int attempt = 0; attempt < 5 && error == 0; ++attempt) {
    transport_.Send(1, 4, 6, 70, false);
    error = State().LinkError;
  }
  EXPECT_THAT(error, AnyOf(EPIPE, ECONNRESET));
  EXPECT_EQ(TakeEvents().back(), DeviceEvent(78, error));
}

// A far end that writes whatever bytes a test gives it, in one write each.
class TcpRawPeerTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    ASSERT_EQ(socket_.Connect("127.0.0.1", std::to_string(listener_.Port())), 0);
    peer_ = listener_.Accept(kBoundMs);
    ASSERT_TRUE(peer_.Valid());
  }

  void PeerSends(std::initializer_list<std::uint8_t> replyIds) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint8_t id : replyIds) {
      // MBAP header with length 5: unit, function code, byte count, two data bytes.
      bytes.insert(bytes.end(), {0, id, 0, 0, 0, 5, 1, 4, 2, 0xAB, 0xCD});
    }
    ASSERT_EQ(platform::WriteAll(peer_.Get(), bytes, ::write), 0);
  }
  int ReceivedId() {
    transport_.Receive();
    EXPECT_EQ(transport_.State().LinkError, 0);
    EXPECT_EQ(transport_.State().ReplyLength, 11);
    return transport_.State().ReplyBuffer.At(2);
  }

  SimTcpListener listener_{0};
  SimFd peer_;
  platform::TcpSocket socket_;
  link::TcpTransport transport_{socket_, Recorder()};
};

TEST_F(TcpRawPeerTest, TakesOneFrameAndLeavesWhatFollowsOnTheSocket) {
  PeerSends({1, 2});
  EXPECT_EQ(ReceivedId(), 1);
  EXPECT_EQ(ReceivedId(), 2);
}

TEST_F(TcpRawPeerTest, DropInputClearsWhatWaits) {
  PeerSends({1, 2});
  EXPECT_EQ(ReceivedId(), 1);
  transport_.DropInput();
  PeerSends({3});
  EXPECT_EQ(ReceivedId(), 3);
}

}  // namespace
}  // namespace kqvx::test

// The TCP transport against the simulator on a loopback port, and against a
// far end that writes frames as the test gives them.

#include "link/tcp_transport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <initializer_list>
#include <string>
#include <vector>

#include "link/transport_fixture.h"
#include "platform/write_all.h"
#include "support/sim_tcp_listener.h"

namespace kqvx::test {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;

// MBAP header, function code, byte count and the data.
constexpr int kPollReplyLength = 7 + 2 + kPollDataBytes;

// The transaction identifier that the reply carries back.
int ReplyId(const link::TReplyBuffer& buffer) { return buffer.At(1) << 8 | buffer.At(2); }

TEST_F(TcpTransportTest, IdsRunFrom0ThenFrom1After65535) {
  EXPECT_EQ(State().ReplyTimeoutMs, 600);
  Poll();
  EXPECT_EQ(ReplyId(Buffer()), 0);
  Poll();
  EXPECT_EQ(ReplyId(Buffer()), 1);

  State().RequestId = 65535;
  Poll();
  EXPECT_EQ(ReplyId(Buffer()), 65535);
  Poll();
  EXPECT_EQ(ReplyId(Buffer()), 1);
}

TEST_F(TcpTransportTest, TimeOutAfter65535Reports2000001) {
  State().RequestId = 65535;
  sim_.InjectFault(Fault::Silence());
  Poll();
  EXPECT_EQ(State().LinkError, -2000001);
}

TEST_F(TcpTransportTest, EchoesTheRequestOnlyWhenAsked) {
  State().RequestId = 0x0123;
  transport_->Send(1, 3, 0, 10, true);
  transport_->Receive();
  transport_->Send(1, 3, 0, 10, false);
  transport_->Receive();
  EXPECT_THAT(echoes, ElementsAre("01 23 00 00 00 06 01 03 00 00 00 0A"));
}

TEST_F(TcpTransportTest, OversizedReplyIsCutAt512AndTheRestStaysOnTheSocket) {
  sim_.InjectFault(Fault::Oversized(600));
  Poll();
  EXPECT_EQ(State().LinkError, 0);
  EXPECT_EQ(State().ReplyLength, 512);
  EXPECT_EQ(Buffer().At(513), 0) << "nothing past 512";

  std::array<std::uint8_t, 600> rest{};
  ASSERT_TRUE(socket_.WaitReadable(kBoundMs));
  EXPECT_EQ(socket_.ReadOnce(rest), 600 - 512);
}

TEST_F(TcpTransportTest, SplitReplyIsGatheredWhole) {
  sim_.InjectFault(Fault::Split(200));
  Poll();
  EXPECT_EQ(State().LinkError, 0);
  EXPECT_EQ(State().ReplyLength, kPollReplyLength);
  ExpectMainValueData();
}

TEST_F(TcpTransportTest, FrameStillShortAtTheDeadlineIsHandedOnAsATimeOut) {
  sim_.InjectFault(Fault::Split(1500));
  Poll();
  EXPECT_EQ(State().LinkError, -2000001);
  EXPECT_EQ(State().ReplyLength, kPollReplyLength / 2);
  EXPECT_EQ(Buffer().At(transport_->FunctionCodePos()), 4) << "what came is in the buffer";
  EXPECT_THAT(TakeEvents(), ElementsAre(DeviceEvent{78, 0}, DeviceEvent{77, -2000001}));
}

TEST_F(TcpTransportTest, PeerClosingGives104) {
  sim_.InjectFault(Fault::Close());
  Poll();
  EXPECT_EQ(State().LinkError, 104);
  EXPECT_EQ(State().ReplyLength, 0);
  EXPECT_THAT(TakeEvents(), ElementsAre(DeviceEvent{78, 0}, DeviceEvent{77, 104}));
}

// Without MSG_NOSIGNAL the failing send would end the process with SIGPIPE.
TEST_F(TcpTransportTest, SendToAClosedPeerReportsAnErrorNumber) {
  sim_.InjectFault(Fault::Close());
  Poll();
  // The first send after the close still leaves; the peer's reset fails a later one.
  int error = 0;
  for (int attempt = 0; attempt < 5 && error == 0; ++attempt) {
    transport_->Send(1, 4, 6, 70, false);
    error = State().LinkError;
  }
  EXPECT_THAT(error, AnyOf(EPIPE, ECONNRESET));
  EXPECT_EQ(TakeEvents().back(), DeviceEvent(78, error));
}

// A far end that writes whatever frames a test gives it, in one write each.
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
    return ReplyId(transport_.State().ReplyBuffer);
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

// The TCP transport against the simulator on a loopback port, and against a
// far end that writes frames as the test gives them.

#include "link/tcp_transport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <initializer_list>
#include <string>
#include <vector>

#include "link/reply_readers.h"
#include "link/transport_fixture.h"
#include "platform/write_all.h"
#include "support/sim_frame.h"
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

// A reply that comes after its request has timed out meets the next request:
// its transaction identifier gives it away, and the next request's own answer,
// which the peer sends right behind it, is taken.
TEST_F(TcpTransportTest, ReplyTooLateForItsRequestIsDroppedByTheNext) {
  constexpr std::uint16_t kModules = 286;
  sim_.InjectFault(Fault::Delay(700).ForRegister(kMainValueRegister));
  Poll();
  EXPECT_EQ(State().LinkError, -2000001);
  transport_->Send(1, 4, kModules, 16, false);
  transport_->Receive();
  EXPECT_EQ(State().LinkError, 0);
  EXPECT_EQ(ReplyId(Buffer()), 1);
  EXPECT_EQ(State().ReplyLength, 7 + 2 + 32);
  EXPECT_EQ(link::ReadWordBE(Buffer(), transport_->DataPos(0)), sim_.InputRegister(kModules));
  EXPECT_THAT(TakeEvents(), ElementsAre(DeviceEvent{78, 0}, DeviceEvent{77, -2000001},
                                        DeviceEvent{78, 0}, DeviceEvent{77, 0}));
}

// A far end that writes whatever frames a test gives it, in one write.
class TcpRawPeerTest : public TransportTest {
 protected:
  using Bytes = std::vector<std::uint8_t>;

  void SetUp() override {
    TransportTest::SetUp();
    ASSERT_EQ(socket_.Connect("127.0.0.1", std::to_string(listener_.Port())), 0);
    peer_ = listener_.Accept(kBoundMs);
    ASSERT_TRUE(peer_.Valid());
  }

  // A reply with two data bytes to a read of one input register.
  static Bytes Frame(std::uint16_t id, std::uint8_t unit = 1, std::uint8_t function = 4) {
    return BuildAdu(Transport::kTcp, {id, unit, {function, 2, 0xAB, 0xCD}});
  }
  void PeerSends(std::initializer_list<Bytes> frames) {
    Bytes bytes;
    for (const Bytes& frame : frames) {
      bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    ASSERT_EQ(platform::WriteAll(peer_.Get(), bytes, ::write), 0);
  }
  // Reads one input register of unit 1; the peer never looks at the request.
  void Ask() {
    transport_.Send(1, 4, 6, 1, false);
    transport_.Receive();
  }
  // The identifier of the answer to one request, which must come whole.
  int AnswerId() {
    Ask();
    EXPECT_EQ(State().LinkError, 0);
    EXPECT_EQ(State().ReplyLength, 11);
    return ReplyId(State().ReplyBuffer);
  }
  link::LinkState& State() { return transport_.State(); }

  SimTcpListener listener_{0};
  SimFd peer_;
  platform::TcpSocket socket_;
  link::TcpTransport transport_{socket_, Recorder()};
};

TEST_F(TcpRawPeerTest, TakesOneFrameAndLeavesWhatFollowsOnTheSocket) {
  PeerSends({Frame(0), Frame(1)});
  EXPECT_EQ(AnswerId(), 0);
  EXPECT_EQ(AnswerId(), 1);
}

TEST_F(TcpRawPeerTest, DropInputClearsWhatWaits) {
  PeerSends({Frame(0), Frame(9)});
  EXPECT_EQ(AnswerId(), 0);
  transport_.DropInput();
  PeerSends({Frame(1)});
  EXPECT_EQ(AnswerId(), 1);
}

TEST_F(TcpRawPeerTest, FramesOfOtherRequestsAreDroppedBeforeTheAnswer) {
  State().RequestId = 7;
  PeerSends({Frame(5), Frame(0x0107), Frame(7), Frame(8)});
  EXPECT_EQ(AnswerId(), 7);
  EXPECT_EQ(AnswerId(), 8) << "what followed the answer stayed";
}

TEST_F(TcpRawPeerTest, NoAnswerByTheDeadlineIsATimeOut) {
  PeerSends({Frame(5)});
  Ask();
  EXPECT_EQ(State().LinkError, -2000001);
  EXPECT_EQ(State().ReplyLength, 0) << "another request's frame is nothing of this one's";
  EXPECT_THAT(TakeEvents(), ElementsAre(DeviceEvent{78, 0}, DeviceEvent{77, -2000001}));
}

// The identifier says it answers this request, but not as asked: it is kept as
// it came, for the dump, and carries no data.
TEST_F(TcpRawPeerTest, AnswerFromAnotherUnitOrFunctionIsNoAnswer) {
  for (const Bytes& frame : {Frame(0, 2), Frame(1, 1, 3)}) {
    PeerSends({frame});
    Ask();
    EXPECT_EQ(State().LinkError, -(2000000 + State().RequestId));
    ASSERT_EQ(State().ReplyLength, 11);
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), State().ReplyBuffer.Bytes.begin()));
  }
}

}  // namespace
}  // namespace kqvx::test

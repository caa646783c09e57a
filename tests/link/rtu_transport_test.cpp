// The RTU transport against the simulator on a pseudo-terminal, and against a
// peer that never stops sending.

#include "link/rtu_transport.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <span>
#include <stop_token>
#include <thread>

#include "link/modbus_frames.h"
#include "link/reply_readers.h"
#include "link/transport_fixture.h"
#include "platform/fd_wait.h"
#include "support/pty_pair.h"

namespace kqvx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Above 9000 baud: replies must start within 500 ms.
constexpr int kBaud = 19200;
// Address, function code, byte count, the data and the CRC.
constexpr int kPollReplyLength = 3 + kPollDataBytes + 2;
constexpr int kBoundMs = 5000;  // only ever reached when something is broken

struct BaudCase {
  int baudRate;
  std::int32_t replyTimeoutMs;
  std::int32_t gatherLimitMs;
};

TEST(RtuTimeouts, FollowTheBaudRate) {
  for (const auto& [baud, timeout, limit] :
       {BaudCase{9000, 2000, 3365}, BaudCase{9001, 500, 1865}, BaudCase{9600, 500, 1780},
        BaudCase{1200, 2000, 12240}, BaudCase{115200, 500, 606}}) {
    EXPECT_EQ(link::RtuReplyTimeoutMs(baud), timeout) << baud;
    EXPECT_EQ(link::RtuGatherLimitMs(baud), limit) << baud;
  }
}

class RtuTransportTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    sim_.Start();
    ASSERT_EQ(port_.Open(sim_.DevicePath()), 0);
    ASSERT_EQ(port_.Configure(kBaud, 8, 'N', 0, false, false), 0);
  }

  link::LinkState& State() { return transport_.State(); }
  std::span<const std::uint8_t> Reply() {
    return std::span(State().ReplyBuffer.Bytes)
        .first(static_cast<std::size_t>(State().ReplyLength));
  }

  InstrumentSimulator sim_{{.transport = Transport::kRtu}};
  platform::SerialPort port_;
  link::RtuTransport transport_{port_, kBaud, Recorder()};
};

TEST_F(RtuTransportTest, ReadsAWholeFrameAndPostsBothResults) {
  EXPECT_EQ(State().ReplyTimeoutMs, 500);
  EXPECT_TRUE(transport_.IsRtu());
  Poll(transport_);
  EXPECT_EQ(State().LinkError, 0);
  EXPECT_EQ(State().ReplyLength, kPollReplyLength);
  EXPECT_TRUE(link::RtuCrcMatches(Reply()));
  EXPECT_EQ(State().ReplyBuffer.At(transport_.FunctionCodePos()), 4);
  EXPECT_EQ(State().ReplyBuffer.At(transport_.DataPos(0) - 1), kPollDataBytes);
  ExpectMainValueData(transport_, sim_);
  EXPECT_THAT(TakeEvents(), ElementsAre(DeviceEvent{78, 0}, DeviceEvent{77, 0}));
  EXPECT_THAT(sim_.Requests(), ElementsAre(ReceivedRequest{1, 4, 6, 70}));
  EXPECT_EQ(State().RequestId, 1);
  EXPECT_THAT(echoes, IsEmpty());
}

TEST_F(RtuTransportTest, HandsAnExceptionReplyOn) {
  sim_.InjectFault(Fault::Exception(2));
  Poll(transport_);
  EXPECT_EQ(State().LinkError, 0);
  EXPECT_EQ(State().ReplyLength, 5);
  EXPECT_EQ(link::ExceptionText(State().ReplyBuffer, transport_.FunctionCodePos()),
            "Error: Illegal data address");
}

TEST_F(RtuTransportTest, SilenceGivesNoReply) {
  State().ReplyBuffer.At(1) = 0xA5;
  sim_.InjectFault(Fault::Silence());
  Poll(transport_);
  EXPECT_EQ(State().LinkError, link::ErrRtuNoReply);
  EXPECT_EQ(State().ReplyLength, 0);
  EXPECT_EQ(State().ReplyBuffer.At(1), 0xA5) << "the buffer is left as it was";
  EXPECT_THAT(TakeEvents(), ElementsAre(DeviceEvent{78, 0}, DeviceEvent{77, 1}));
}

TEST_F(RtuTransportTest, BadCrcKeepsTheBytesAndNamesTheNextCounter) {
  State().RequestId = 65535;
  sim_.InjectFault(Fault::BadCrc());
  Poll(transport_);
  EXPECT_EQ(State().RequestId, 1) << "65535 is followed by 1";
  EXPECT_EQ(State().LinkError, -3000001);
  EXPECT_EQ(State().ReplyLength, kPollReplyLength);
  ExpectMainValueData(transport_, sim_);
  EXPECT_THAT(TakeEvents(), ElementsAre(DeviceEvent{78, 0}, DeviceEvent{77, -3000001}));
}

TEST_F(RtuTransportTest, OversizedReplyIsCutAt512AndIsNoWholeFrame) {
  sim_.InjectFault(Fault::Oversized(600));
  Poll(transport_);
  EXPECT_EQ(State().ReplyLength, 512);
  EXPECT_EQ(State().LinkError, -3000001);
  EXPECT_EQ(State().ReplyBuffer.At(513), 0) << "nothing past 512";
}

TEST_F(RtuTransportTest, ShortPauseInsideAReplyIsBridged) {
  sim_.InjectFault(Fault::Split(10));
  Poll(transport_);
  EXPECT_EQ(State().LinkError, 0);
  EXPECT_EQ(State().ReplyLength, kPollReplyLength);
}

TEST_F(RtuTransportTest, LongPauseCutsTheReplyAndTheRestStaysInTheInput) {
  sim_.InjectFault(Fault::Split(200));
  Poll(transport_);
  EXPECT_EQ(State().LinkError, -3000001);
  EXPECT_EQ(State().ReplyLength, kPollReplyLength / 2);

  ASSERT_TRUE(port_.WaitReadable(kBoundMs));
  EXPECT_EQ(port_.WaitingBytes(), kPollReplyLength - kPollReplyLength / 2);
  transport_.DropInput();
  Poll(transport_);
  EXPECT_EQ(State().LinkError, 0);
  EXPECT_EQ(State().ReplyLength, kPollReplyLength);
}

TEST_F(RtuTransportTest, EchoesTheFrameOnlyWhenAsked) {
  transport_.Send(1, 4, 6, 70, true);
  transport_.Receive();
  transport_.Send(1, 4, 6, 70, false);
  transport_.Receive();
  EXPECT_THAT(echoes, ElementsAre("01 04 00 06 00 46 91 F9"));
}

// Writes to the far end of a line as fast as it takes bytes, until stopped.
void Flood(const std::stop_token& stop, int fd) {
  std::array<std::uint8_t, 256> bytes{};
  bytes.fill(0x55);
  int error = 0;
  while (!stop.stop_requested()) {
    if (platform::WaitForFd(fd, POLLOUT, 10, error) &&
        ::write(fd, bytes.data(), bytes.size()) < 0 && errno != EAGAIN) {
      return;
    }
  }
}

class RtuFloodTest : public TransportTest {
 protected:
  static constexpr int kFastBaud = 115200;

  void SetUp() override {
    TransportTest::SetUp();
    ::fcntl(line_.MasterFd(), F_SETFL, ::fcntl(line_.MasterFd(), F_GETFL) | O_NONBLOCK);
    ASSERT_EQ(port_.Open(line_.SlavePath()), 0);
    ASSERT_EQ(port_.Configure(kFastBaud, 8, 'N', 0, false, false), 0);
  }

  PtyPair line_;
  platform::SerialPort port_;
  link::RtuTransport transport_{port_, kFastBaud, Recorder()};
};

// Without a bound on the gathering this receive would never return.
TEST_F(RtuFloodTest, EndlessReplyIsCutOffAndReportedAsNoFrame) {
  const std::jthread peer(Flood, line_.MasterFd());
  transport_.Receive();
  EXPECT_EQ(transport_.State().ReplyLength, 512);
  EXPECT_EQ(transport_.State().LinkError, -3000000);
  EXPECT_EQ(transport_.State().ReplyBuffer.At(512), 0x55);
  EXPECT_EQ(transport_.State().ReplyBuffer.At(513), 0);
}

}  // namespace
}  // namespace kqvx::test

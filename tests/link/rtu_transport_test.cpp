// The RTU transport against the simulator on a pseudo-terminal, and against a
// peer that never stops sending.

#include "link/rtu_transport.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "link/transport_fixture.h"
#include "platform/fd_wait.h"
#include "platform/write_all.h"
#include "support/child_process.h"
#include "support/pty_pair.h"

namespace kqvx::test {
namespace {

using ::testing::ElementsAre;

// Address, function code, byte count, the data and the CRC.
constexpr int kPollReplyLength = 3 + kPollDataBytes + 2;
// Exit statuses of a child for what is no error number of the line.
constexpr int kNotOpen = 120;
constexpr int kNoErrorNumber = 121;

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

TEST_F(RtuTransportTest, BadCrcKeepsTheBytesAndNamesTheNextCounter) {
  State().RequestId = 65535;
  sim_.InjectFault(Fault::BadCrc());
  Poll();
  EXPECT_EQ(State().RequestId, 1) << "65535 is followed by 1";
  EXPECT_EQ(State().LinkError, -3000001);
  EXPECT_EQ(State().ReplyLength, kPollReplyLength);
  ExpectMainValueData();
  EXPECT_THAT(TakeEvents(), ElementsAre(DeviceEvent{78, 0}, DeviceEvent{77, -3000001}));
}

TEST_F(RtuTransportTest, OversizedReplyIsCutAt512AndIsNoWholeFrame) {
  sim_.InjectFault(Fault::Oversized(600));
  Poll();
  EXPECT_EQ(State().ReplyLength, 512);
  EXPECT_EQ(State().LinkError, -3000001);
  EXPECT_EQ(Buffer().At(513), 0) << "nothing past 512";
}

// Whole frames with a sound CRC that are still not the answer to the request:
// no data is read from them, and they are kept as they came, for the dump.
TEST_F(RtuTransportTest, ReplyThatIsNotTheAnswerIsReportedAndKept) {
  struct Case {
    const char* name;
    Fault fault;
  };
  const Case cases[] = {
      {"another address", Fault::Altered(0, 2)},
      {"another function", Fault::Altered(1, 3)},
      {"a short byte count", Fault::Altered(2, kPollDataBytes - 2)},
  };
  for (const Case& c : cases) {
    sim_.InjectFault(c.fault);
    Poll();
    EXPECT_EQ(State().LinkError, -(2000000 + State().RequestId)) << c.name;
    EXPECT_EQ(State().ReplyLength, kPollReplyLength) << c.name;
    EXPECT_EQ(Buffer().At(1 + static_cast<int>(c.fault.at)), c.fault.value) << c.name;
  }
  Poll();
  EXPECT_EQ(State().LinkError, 0) << "the line is in step again";
}

// A serial line carries no transaction identifier: a reply that comes after its
// request timed out is told from the next request's answer by its byte count.
TEST_F(RtuTransportTest, ReplyTooLateForItsRequestIsNoAnswerToTheNext) {
  constexpr std::uint16_t kModules = 286;
  sim_.InjectFault(Fault::Delay(700).ForRegister(kMainValueRegister));
  sim_.InjectFault(Fault::Silence().ForRegister(kModules));
  Poll();
  EXPECT_EQ(State().LinkError, 1) << "no reply within 500 ms";
  transport_->Send(1, 4, kModules, 16, false);
  transport_->Receive();
  EXPECT_EQ(State().LinkError, -2000002);
  EXPECT_EQ(State().ReplyLength, kPollReplyLength);
  ExpectMainValueData();
}

TEST_F(RtuTransportTest, ShortPauseInsideAReplyIsBridged) {
  sim_.InjectFault(Fault::Split(10));
  Poll();
  EXPECT_EQ(State().LinkError, 0);
  EXPECT_EQ(State().ReplyLength, kPollReplyLength);
}

TEST_F(RtuTransportTest, LongPauseCutsTheReplyAndTheRestStaysInTheInput) {
  sim_.InjectFault(Fault::Split(200));
  Poll();
  EXPECT_EQ(State().LinkError, -3000001);
  EXPECT_EQ(State().ReplyLength, kPollReplyLength / 2);

  ASSERT_TRUE(port_.WaitReadable(kBoundMs));
  EXPECT_EQ(port_.WaitingBytes(), kPollReplyLength - kPollReplyLength / 2);
  transport_->DropInput();
  Poll();
  EXPECT_EQ(State().LinkError, 0);
  EXPECT_EQ(State().ReplyLength, kPollReplyLength);
}

TEST_F(RtuTransportTest, EchoesTheFrameOnlyWhenAsked) {
  transport_->Send(1, 4, 6, 70, true);
  transport_->Receive();
  transport_->Send(1, 4, 6, 70, false);
  transport_->Receive();
  EXPECT_THAT(echoes, ElementsAre("01 04 00 06 00 46 91 F9"));
}

// A background job's read of its terminal fails with EIO while the bytes wait,
// as the read of a failing line does. The receive reports that read's error
// number at once, not what later calls of the port leave, nor a time-out.
TEST(RtuFailingLine, ReadThatFailsWhileGatheringGivesItsErrorNumber) {
  const PtyPair line;
  const std::array<std::uint8_t, 7> reply{0x01, 0x04, 0x02, 0x43, 0x66, 0x08, 0x2A};
  ASSERT_EQ(platform::WriteAll(line.MasterFd(), reply, ::write), 0);
  const std::optional<int> code = RunAsBackgroundJob(
      line.SlaveFd(),
      [&] {
        platform::SerialPort port;
        if (port.Open(line.SlavePath()) != 0) {
          return kNotOpen;
        }
        link::RtuTransport transport(port, kTestBaud, [](const std::string&) {});
        transport.Receive();
        const std::int32_t error = transport.State().LinkError;
        return error > 0 && error < kNotOpen ? error : kNoErrorNumber;
      },
      kBoundMs);
  EXPECT_EQ(code, EIO);
}

// Writes to the far end of a line as fast as it takes bytes, until stopped or
// until kBoundMs have passed, and then clears `sending`: a receive that waited
// for the line to fall quiet would return only after that.
void Flood(const std::stop_token& stop, int fd, std::atomic<bool>& sending) {
  std::array<std::uint8_t, 256> bytes{};
  bytes.fill(0x55);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
  int error = 0;
  while (!stop.stop_requested() && std::chrono::steady_clock::now() < giveUp) {
    if (platform::WaitForFd(fd, POLLOUT, 10, error) &&
        ::write(fd, bytes.data(), bytes.size()) < 0 && errno != EAGAIN) {
      break;
    }
  }
  sending.store(false);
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

// Without a bound on the gathering this receive would go on as long as the peer.
TEST_F(RtuFloodTest, EndlessReplyIsCutOffAndReportedAsNoFrame) {
  std::atomic<bool> sending{true};
  const std::jthread peer(Flood, line_.MasterFd(), std::ref(sending));
  transport_.Receive();
  EXPECT_TRUE(sending.load()) << "the receive ended only when the peer gave up";
  EXPECT_EQ(transport_.State().ReplyLength, 512);
  EXPECT_EQ(transport_.State().LinkError, -3000000);
  EXPECT_EQ(transport_.State().ReplyBuffer.At(512), 0x55);
  EXPECT_EQ(transport_.State().ReplyBuffer.At(513), 0);
}

}  // namespace
}  // namespace kqvx::test

// What both transports do alike, each against the simulator.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "link/reply_readers.h"
#include "link/transport_fixture.h"
#include "platform/fd_wait.h"

namespace kqvx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Framing {
  Transport kind;
  bool isRtu;
  int functionCodePos;
  int pollReplyLength;       // header, function code, byte count, the data (RTU: and CRC)
  int exceptionReplyLength;  // header, function code, exception code (RTU: and CRC)
  std::int32_t silenceCode;  // TCP names the next request; RTU only says none came
};

constexpr Framing kTcp{Transport::kTcp, false, 8, 7 + 2 + kPollDataBytes, 9, -2000001};
constexpr Framing kRtu{Transport::kRtu, true, 2, 1 + 2 + kPollDataBytes + 2, 5, 1};

class EitherTransportTest : public SimulatorLinkTest,
                            public ::testing::WithParamInterface<Framing> {
 protected:
  EitherTransportTest() : SimulatorLinkTest(GetParam().kind) {}
};

TEST_P(EitherTransportTest, ReadsAWholeReplyAndPostsBothResults) {
  EXPECT_EQ(transport_->IsRtu(), GetParam().isRtu);
  EXPECT_EQ(transport_->FunctionCodePos(), GetParam().functionCodePos);
  Poll();
  EXPECT_EQ(State().LinkError, 0);
  EXPECT_EQ(State().ReplyLength, GetParam().pollReplyLength);
  EXPECT_EQ(Buffer().At(transport_->FunctionCodePos()), 4);
  EXPECT_EQ(Buffer().At(transport_->DataPos(0) - 1), kPollDataBytes) << "the byte count";
  ExpectMainValueData();
  EXPECT_THAT(TakeEvents(), ElementsAre(DeviceEvent{78, 0}, DeviceEvent{77, 0}));
  EXPECT_THAT(sim_.Requests(), ElementsAre(ReceivedRequest{1, 4, 6, 70}));
  EXPECT_EQ(State().RequestId, 1);
  EXPECT_THAT(echoes, IsEmpty());
}

TEST_P(EitherTransportTest, HandsAnExceptionReplyOn) {
  sim_.InjectFault(Fault::Exception(2));
  Poll();
  EXPECT_EQ(State().LinkError, 0);
  EXPECT_EQ(State().ReplyLength, GetParam().exceptionReplyLength);
  EXPECT_EQ(link::ExceptionText(Buffer(), transport_->FunctionCodePos()),
            "Error: Illegal data address");
}

TEST_P(EitherTransportTest, SilenceLeavesTheBufferAsItWas) {
  State().ReplyBuffer.At(1) = 0xA5;
  sim_.InjectFault(Fault::Silence());
  Poll();
  EXPECT_EQ(State().LinkError, GetParam().silenceCode);
  EXPECT_EQ(State().ReplyLength, 0);
  EXPECT_EQ(Buffer().At(1), 0xA5);
  EXPECT_THAT(TakeEvents(),
              ElementsAre(DeviceEvent{78, 0}, DeviceEvent{77, GetParam().silenceCode}));
}

// Told to end, the transport gives up the exchange under way and reports
// nothing for it: the thread that waits is disconnected or superseded, and a
// result of it would count as a link error. Every later wait gives up at once.
TEST_P(EitherTransportTest, ToldToEndItGivesUpTheReplyItWaitsForAndSendsNoMore) {
  sim_.InjectFault(Fault::Silence());
  bool ended = false;
  std::thread polling([&] {
    try {
      Poll();
    } catch (const platform::WaitEnded&) {
      ended = true;
    }
  });
  ASSERT_TRUE(sim_.WaitForRequests(1));
  TellToEnd();
  polling.join();
  EXPECT_TRUE(ended) << "the receive waited for its time-out";
  EXPECT_THAT(TakeEvents(), ElementsAre(DeviceEvent{78, 0}));
  EXPECT_THROW(transport_->DropInput(), platform::WaitEnded);
  EXPECT_THROW(Poll(), platform::WaitEnded);
  EXPECT_THAT(TakeEvents(), IsEmpty());
  EXPECT_EQ(sim_.Requests().size(), 1u);
}

std::string FramingName(const ::testing::TestParamInfo<Framing>& framing) {
  return framing.param.isRtu ? "Rtu" : "Tcp";
}

INSTANTIATE_TEST_SUITE_P(Framings, EitherTransportTest, ::testing::Values(kTcp, kRtu), FramingName);

}  // namespace
}  // namespace kqvx::test

// The simulator's own framing: CRC, frames and the spoiled replies, and the fault script.

#include "support/sim_frame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string_view>

#include "support/sim_fault.h"

namespace kqvx::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST(SimFrame, CrcOfTheCheckString) {
  constexpr std::string_view kCheck = "123456789";
  EXPECT_EQ(Crc16({reinterpret_cast<const std::uint8_t*>(kCheck.data()), kCheck.size()}), 0x4B37);
}

TEST(SimFrame, RtuFramesCarryTheCrcLowByteFirst) {
  struct Case {
    Adu adu;
    Bytes frame;
  };
  // Each case pairs an ADU with its RTU frame. The last two bytes are the CRC low byte first, e.g.
  // 0x91 0xF9 for CRC 0xF991.
  const Case cases[] = {
      {{0, 0x01, {0x04, 0x00, 0x06, 0x00, 0x46}}, {0x01, 0x04, 0x00, 0x06, 0x00, 0x46, 0x91, 0xF9}},
      {{0, 0x01, {0x05, 0x00, 0x00, 0xFF, 0x00}}, {0x01, 0x05, 0x00, 0x00, 0xFF, 0x00, 0x8C, 0x3A}},
      {{0, 0x11, {0x03, 0x00, 0x6B, 0x00, 0x03}}, {0x11, 0x03, 0x00, 0x6B, 0x00, 0x03, 0x76, 0x87}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildAdu(Transport::kRtu, c.adu), c.frame);
    // Parsing the frame back must give the same unit and PDU, with the CRC dropped.
    const Adu parsed = ParseAdu(Transport::kRtu, c.frame);
    EXPECT_EQ(parsed.unit, c.adu.unit);
    EXPECT_EQ(parsed.pdu, c.adu.pdu);
  }
}

TEST(SimFrame, TcpFramesCarryTheMbapHeader) {
  // The length 0x0006 in the expected frame is the 5 PDU bytes plus the unit byte.
  const Bytes frame = BuildAdu(Transport::kTcp, {0x0123, 1, {0x03, 0x00, 0x00, 0x00, 0x0A}});
  EXPECT_THAT(frame,
              ElementsAre(0x01, 0x23, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x00, 0x00, 0x00, 0x0A));
  const Adu parsed = ParseAdu(Transport::kTcp, frame);
  EXPECT_EQ(parsed.transactionId, 0x0123);
  EXPECT_EQ(parsed.pdu.size(), 5u);
}

TEST(SimFrame, OversizedFrameKeepsTheReplyAndRunsOn) {
  const Bytes reply = BuildAdu(Transport::kTcp, {7, 1, {0x04, 0x02, 0x12, 0x34}});
  // A 4-byte PDU is padded so the frame reaches 600 bytes. The PDU then has 593 bytes, so the MBAP
  // length is 594, or 0x0252.
  const Bytes tcp = OversizedFrame(Transport::kTcp, reply, 600);
  ASSERT_EQ(tcp.size(), 600u);
  EXPECT_THAT(Bytes(tcp.begin(), tcp.begin() + 6), ElementsAre(0x00, 0x07, 0x00, 0x00, 0x02, 0x52));
  // The sound reply keeps its place from byte 6 on, and the padding starts at byte 11 with 0x00,
  // 0x01.
  EXPECT_THAT(Bytes(tcp.begin() + 6, tcp.begin() + 13),
              ElementsAre(0x01, 0x04, 0x02, 0x12, 0x34, 0x00, 0x01));
  // Byte 599 is padding step 599 - 11, kept to its low byte.
  EXPECT_EQ(tcp[599], (599 - 11) & 0xFF);

  // The same reply reframed as RTU, so its CRC must cover all 598 bytes before it.
  const Bytes rtu = OversizedFrame(
      Transport::kRtu, BuildAdu(Transport::kRtu, ParseAdu(Transport::kTcp, reply)), 600);
  ASSERT_EQ(rtu.size(), 600u);
  const std::uint16_t crc = Crc16({rtu.data(), 598});
  EXPECT_EQ(rtu[598], crc & 0xFF);
  EXPECT_EQ(rtu[599], crc >> 8);
}

TEST(SimFrame, BadCrcSpoilsOnlyTheRtuCrc) {
  // The sound CRC 0x3A8C inverted is 0xC573, sent as 0x73 and then 0xC5.
  const Bytes sound = {0x01, 0x05, 0x00, 0x00, 0xFF, 0x00, 0x8C, 0x3A};
  EXPECT_THAT(BadCrcFrame(Transport::kRtu, sound),
              ElementsAre(0x01, 0x05, 0x00, 0x00, 0xFF, 0x00, 0x73, 0xC5));
  EXPECT_EQ(BadCrcFrame(Transport::kTcp, sound), sound);
}

TEST(SimFrame, AlteredFrameChangesOneByteAndRefitsTheRtuCrc) {
  const Bytes rtu = {0x01, 0x05, 0x00, 0x00, 0xFF, 0x00, 0x8C, 0x3A};
  // Byte 0 of an RTU frame is the address. The result must equal a freshly built frame for address
  // 0x11, CRC included.
  EXPECT_EQ(AlteredFrame(Transport::kRtu, rtu, 0, 0x11),
            BuildAdu(Transport::kRtu, {0, 0x11, {0x05, 0x00, 0x00, 0xFF, 0x00}}));
  const Bytes tcp = BuildAdu(Transport::kTcp, {7, 1, {0x04, 0x02, 0x12, 0x34}});
  // Byte 7 of a TCP frame is the function code, right after the 7-byte MBAP header.
  EXPECT_EQ(AlteredFrame(Transport::kTcp, tcp, 7, 0x03),
            BuildAdu(Transport::kTcp, {7, 1, {0x03, 0x02, 0x12, 0x34}}));
  EXPECT_EQ(AlteredFrame(Transport::kTcp, tcp, 99, 0x03), tcp) << "past the end: unchanged";
}

TEST(SimFaultScript, FaultsFitTheirRegisterAndWearOut) {
  FaultScript script;
  script.Add(Fault::Split().ForRegister(496));
  script.Add(Fault::Delay(30).ForReplies(2));
  // The split waits for register 496, so the general delay fits register 6 and drops from two
  // replies to one.
  EXPECT_EQ(script.Take(6)->kind, FaultKind::kDelay);
  const auto split = script.Take(496);
  // Register 496 now meets the split first, since it was added first; its default gap is 120 ms.
  ASSERT_TRUE(split);
  EXPECT_EQ(split->kind, FaultKind::kSplit);
  EXPECT_EQ(split->value, 120);
  // The split is spent and gone, so the delay serves its last reply and goes too.
  EXPECT_EQ(script.Take(496)->kind, FaultKind::kDelay);
  EXPECT_FALSE(script.Take(496));
}

TEST(SimFaultScript, AFaultForAllRepliesStaysUntilCleared) {
  FaultScript script;
  script.Add(Fault::Silence().ForReplies(Fault::kAllReplies));
  for (int i = 0; i < 5; ++i) {
    // Each Take returns the fault without counting it down.
    EXPECT_TRUE(script.Take(6));
  }
  script.Clear();
  EXPECT_FALSE(script.Take(6));
}

}  // namespace
}  // namespace kqvx::test

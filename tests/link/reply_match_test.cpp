/*
 * Checks three tests that a received frame must pass to count as the answer to a sent request: the
 * TCP transaction id, the unit or address with the function code, and a byte count that fits both
 * the request and the frame. The last two take a flag for RTU framing and are run on both
 * framings. Their frames are built from one valid answer by changing single bytes.
 */
#include "link/reply_match.h"

#include <gtest/gtest.h>

#include <vector>

namespace kqvx::link {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Unit 1, function 4, one register: the request's answer over TCP (id 7) and RTU.
constexpr TSentRequest kReadOne{7, 1, 4, 1};
// Modbus TCP header: transaction id 0x0007, protocol 0 and length 5. The length counts the unit,
// function, byte count and two data bytes. Then come unit 1, function 4, byte count 2 and the data
// 43 66.
const Bytes kTcpAnswer{0x00, 0x07, 0, 0, 0, 5, 0x01, 0x04, 0x02, 0x43, 0x66};
// The same answer in RTU framing: address, function, byte count and data, closed by two CRC bytes.
const Bytes kRtuAnswer{0x01, 0x04, 0x02, 0x43, 0x66, 0x08, 0x2A};

Bytes With(Bytes frame, std::size_t at, std::uint8_t byte) {
  frame.at(at) = byte;
  return frame;
}

// The id is the first two bytes read big-endian, so 00 06 and 01 07 both differ from 7, and a
// one-byte frame cannot match.
TEST(CarriesRequestId, ComparesTheFirstTwoBytes) {
  EXPECT_TRUE(CarriesRequestId(kTcpAnswer, kReadOne));
  EXPECT_FALSE(CarriesRequestId(With(kTcpAnswer, 1, 0x06), kReadOne));
  EXPECT_FALSE(CarriesRequestId(With(kTcpAnswer, 0, 0x01), kReadOne)) << "the high byte counts";
  EXPECT_FALSE(CarriesRequestId(Bytes{0x00}, kReadOne)) << "too short to tell";
}

struct DeviceCase {
  const char* name;
  bool rtu;
  Bytes frame;
  bool answers;
};

TEST(AnswersDeviceAndFunction, UnitOrAddressAndFunctionWithTheExceptionBitAside) {
  // TCP frames are judged by bytes 6 and 7, RTU frames by bytes 0 and 1. A function code with the
  // high bit added still matches, as 0x84 does for 4, but 0x83 does not.
  const DeviceCase cases[] = {
      {"tcp answer", false, kTcpAnswer, true},
      {"tcp exception", false, {0, 7, 0, 0, 0, 3, 0x01, 0x84, 0x02}, true},
      {"tcp other unit", false, With(kTcpAnswer, 6, 0x02), false},
      {"tcp other function", false, With(kTcpAnswer, 7, 0x03), false},
      {"tcp other exception", false, {0, 7, 0, 0, 0, 3, 0x01, 0x83, 0x02}, false},
      {"tcp header only", false, {0, 7, 0, 0, 0, 1, 0x01}, false},
      {"rtu answer", true, kRtuAnswer, true},
      {"rtu exception", true, {0x01, 0x84, 0x02, 0xC2, 0xC1}, true},
      {"rtu other address", true, With(kRtuAnswer, 0, 0x02), false},
      {"rtu other function", true, With(kRtuAnswer, 1, 0x03), false},
  };
  for (const DeviceCase& c : cases) {
    EXPECT_EQ(AnswersDeviceAndFunction(c.frame, c.rtu, kReadOne), c.answers) << c.name;
  }
}

struct CountCase {
  const char* name;
  bool rtu;
  TSentRequest request;
  Bytes frame;
  bool fits;
};

TEST(ByteCountFits, ReadRepliesCarryWhatTheirRequestAskedFor) {
  // Register reads need a byte count of twice the registers asked, so 2 for one and 4 for two. Bit
  // reads need one byte per eight bits rounded up, so both 10 coils and 9 inputs need 2. Exception
  // replies and write echoes pass.
  const CountCase cases[] = {
      {"one register", true, kReadOne, kRtuAnswer, true},
      {"two asked", true, {0, 1, 4, 2}, kRtuAnswer, false},
      {"count short of the data", true, kReadOne, With(kRtuAnswer, 2, 0x01), false},
      {"data short of the count", true, kReadOne, {0x01, 0x04, 0x02, 0x43, 0x08, 0x2A}, false},
      {"holding registers", true, {0, 1, 3, 1}, With(kRtuAnswer, 1, 0x03), true},
      {"ten coils in two bytes", true, {0, 1, 1, 10}, With(kRtuAnswer, 1, 0x01), true},
      {"nine inputs in two bytes", true, {0, 1, 2, 9}, With(kRtuAnswer, 1, 0x02), true},
      {"exception reply", true, kReadOne, {0x01, 0x84, 0x02, 0xC2, 0xC1}, true},
      {"coil write echo", true, {0, 1, 5, 0xFF00}, {0x01, 0x05, 0, 0, 0xFF, 0, 0x8C, 0x3A}, true},
      {"tcp one register", false, kReadOne, kTcpAnswer, true},
      {"tcp two asked", false, {7, 1, 4, 2}, kTcpAnswer, false},
      {"tcp count past the frame", false, kReadOne, With(kTcpAnswer, 8, 0x04), false},
      {"tcp frame past the count", false, kReadOne, {0, 7, 0, 0, 0, 6, 1, 4, 2, 0x43, 0x66, 0},
       true},
      // The poll's request for 70 registers from register 6, sent back as it went.
      {"tcp echoed request", false, {7, 1, 4, 70}, {0, 7, 0, 0, 0, 6, 0x01, 0x04, 0, 6, 0, 70},
       false},
      {"tcp exception", false, kReadOne, {0, 7, 0, 0, 0, 3, 0x01, 0x84, 0x02}, true},
      {"tcp coil write echo", false, {7, 1, 5, 0xFF00}, {0, 7, 0, 0, 0, 6, 1, 5, 0, 0, 0xFF, 0},
       true},
  };
  // In the echoed request, byte 8 holds 0, the start address's high byte, where 140 was due for 70
  // registers.
  for (const CountCase& c : cases) {
    EXPECT_EQ(ByteCountFits(c.frame, c.rtu, c.request), c.fits) << c.name;
  }
}

}  // namespace
}  // namespace kqvx::link

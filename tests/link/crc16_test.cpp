/*
 * Checks Crc16Modbus against fixed expectations: the nine-digit check text, a few request bodies
 * with known CRCs, and how the byte count argument bounds the bytes summed. Each test compares the
 * returned 16-bit value with a literal.
 */
#include "link/crc16.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

namespace kqvx::link {
namespace {

// Views the text's characters as bytes without copying, so the view lives only as long as the text
// it was made from.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Crc16Modbus, CheckValueOfTheStandardText) {
  // The nine ASCII digits are the usual check input; 0x4B37 is the value expected for it.
  EXPECT_EQ(Crc16Modbus(AsBytes("123456789"), 9), 0x4B37);
}

TEST(Crc16Modbus, KnownRequestFrames) {
  struct Case {
    std::vector<std::uint8_t> body;
    std::uint16_t crc;
  };
  const std::array cases = {
      Case{{0x01, 0x04, 0x00, 0x06, 0x00, 0x46}, 0xF991},
      Case{{0x01, 0x05, 0x00, 0x00, 0xFF, 0x00}, 0x3A8C},
      Case{{0x11, 0x03, 0x00, 0x6B, 0x00, 0x03}, 0x8776},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Crc16Modbus(c.body, c.body.size()), c.crc);
  }
}

// Characters past the count must not change the result.
TEST(Crc16Modbus, CountsOnlyTheFirstNBytes) {
  const auto text = AsBytes("123456789xyz");
  EXPECT_EQ(Crc16Modbus(text, 9), 0x4B37);
  // A count of 0 sums no bytes, so the starting value 0xFFFF comes back.
  EXPECT_EQ(Crc16Modbus(text, 0), 0xFFFF);
  // A count of 50 over a 9-byte span still gives the 9-byte value, so the count is bounded by the
  // span's size.
  EXPECT_EQ(Crc16Modbus(text.first(9), 50), 0x4B37);
}

}  // namespace
}  // namespace kqvx::link

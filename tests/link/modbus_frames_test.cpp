/*
 * Checks the byte-level Modbus helpers. They build TCP requests behind an MBAP header and RTU
 * requests with a trailing CRC, step the transaction identifier, and print frames as hex. They
 * also take the frame length from an MBAP header and test RTU CRCs. The first built RTU frame
 * appears again as a matching frame for RtuCrcMatches.
 */
#include "link/modbus_frames.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kqvx::link {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the span into a vector so that EXPECT_EQ can compare it and print it.
Bytes ToVector(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

TEST(BuildTcpRequest, MbapHeaderAndBody) {
  const auto request = BuildTcpRequest(0x0123, 1, 3, 0, 10);
  // The bytes are the transaction identifier, protocol 0, and length 6, which counts the unit, the
  // function and two 16-bit words. Then come the unit, the function, the address and the count,
  // with each word high byte first.
  EXPECT_EQ(ToVector(request), (Bytes{0x01, 0x23, 0, 0, 0, 6, 0x01, 0x03, 0, 0, 0, 0x0A}));
  EXPECT_EQ(FrameText(request), "01 23 00 00 00 06 01 03 00 00 00 0A");
}

TEST(BuildTcpRequest, LengthIsSixForEveryFunction) {
  EXPECT_EQ(ToVector(BuildTcpRequest(0xFFFF, 0xFE, 5, 0xABCD, 0xFF00)),
            (Bytes{0xFF, 0xFF, 0, 0, 0, 6, 0xFE, 0x05, 0xAB, 0xCD, 0xFF, 0x00}));
}

// Identifiers wrap from 65535 to 1 and skip 0, which only the starting value uses.
TEST(NextTransactionId, ZeroOnlyAtTheStart) {
  EXPECT_EQ(NextTransactionId(0), 1);
  EXPECT_EQ(NextTransactionId(1), 2);
  EXPECT_EQ(NextTransactionId(7), 8);
  EXPECT_EQ(NextTransactionId(65534), 65535);
  EXPECT_EQ(NextTransactionId(65535), 1);
}

// The eight bytes are the address, the function, two big-endian words, and then the CRC with its
// low byte first, for example 0x91 before 0xF9.
TEST(BuildRtuRequest, CrcLowByteFirst) {
  struct Case {
    std::array<std::uint8_t, 8> frame;
    Bytes bytes;
  };
  const std::array cases = {
      Case{BuildRtuRequest(1, 4, 6, 70), {0x01, 0x04, 0x00, 0x06, 0x00, 0x46, 0x91, 0xF9}},
      Case{BuildRtuRequest(1, 5, 0, 0xFF00), {0x01, 0x05, 0x00, 0x00, 0xFF, 0x00, 0x8C, 0x3A}},
      Case{BuildRtuRequest(0x11, 3, 0x6B, 3), {0x11, 0x03, 0x00, 0x6B, 0x00, 0x03, 0x76, 0x87}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToVector(c.frame), c.bytes);
  }
  EXPECT_EQ(FrameText(cases[0].frame), "01 04 00 06 00 46 91 F9");
}

TEST(FrameText, NoTrailingBlank) {
  // An empty frame gives an empty string, and a single byte gives no blank.
  EXPECT_EQ(FrameText({}), "");
  const std::array<std::uint8_t, 1> one = {0x0A};
  EXPECT_EQ(FrameText(one), "0A");
}

// The result is the six header bytes plus the big-endian length field: 3 gives 9, and 0x012B (299)
// gives 305. Fewer than six bytes give nullopt, and bytes after the header play no part. The
// result is capped at 512, so 0x01FA (506) reaches 512 exactly, and 0x01FB and 0xFFFF are cut down
// to it.
TEST(TcpFrameLength, FromTheMbapLengthField) {
  struct Case {
    Bytes bytes;
    std::optional<int> length;
  };
  const std::array cases = {
      Case{{}, std::nullopt},
      Case{{0, 1, 0, 0, 0}, std::nullopt},
      Case{{0, 1, 0, 0, 0, 3}, 9},
      Case{{0, 1, 0, 0, 0, 3, 1, 0x84, 2}, 9},
      Case{{0, 1, 0, 0, 0, 0}, 6},
      Case{{0, 1, 0, 0, 0x01, 0x2B}, 305},
      Case{{0, 1, 0, 0, 0x01, 0xFA}, 512},
      Case{{0, 1, 0, 0, 0x01, 0xFB}, 512},
      Case{{0, 1, 0, 0, 0xFF, 0xFF}, 512},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TcpFrameLength(c.bytes), c.length) << c.bytes.size();
  }
}

// A frame matches only when it has at least four bytes (address, function and two CRC bytes) and
// its last two bytes, low byte first, are the CRC of the rest. Shorter frames fail even when their
// tail is a correct CRC.
TEST(RtuCrcMatches, WholeFramesOnly) {
  struct Case {
    Bytes bytes;
    bool matches;
  };
  const std::array cases = {
      Case{{0x01, 0x04, 0x00, 0x06, 0x00, 0x46, 0x91, 0xF9}, true},
      Case{{0x01, 0x04, 0x00, 0x06, 0x00, 0x46, 0xF9, 0x91}, false},  // CRC high byte first
      Case{{0x01, 0x04, 0x00, 0x07, 0x00, 0x46, 0x91, 0xF9}, false},  // one data bit off
      Case{{0x01, 0x04, 0x00, 0x06, 0x00, 0x46, 0x91}, false},        // cut short
      Case{{0x01, 0x83, 0x02, 0xC0, 0xF1}, true},                     // exception reply
      Case{{0x01, 0x83, 0x02, 0xC0, 0xF1, 0x55}, false},              // a byte too many
      Case{{}, false},
      Case{{0x01}, false},
      Case{{0xFF, 0xFF}, false},             // the CRC of no bytes
      Case{{0x00, 0xBF, 0x40}, false},       // the CRC of one byte: no function code
      Case{{0x01, 0x83, 0x41, 0x81}, true},  // shortest: address, function, CRC
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RtuCrcMatches(c.bytes), c.matches) << FrameText(c.bytes);
  }
}

}  // namespace
}  // namespace kqvx::link

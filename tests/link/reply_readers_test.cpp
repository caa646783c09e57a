/*
 * Checks the readers that take values and texts out of a reply buffer whose frame begins at
 * position 1. It covers TCP and RTU offsets, big-endian integers, a float rounded to four
 * decimals, fixed and zero-ended texts, dumps and Modbus exception texts. Each reader is also
 * driven past the buffer's ends, where it must give zero or an empty string.
 */
#include "link/reply_readers.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "link/reply_fixture.h"

namespace kqvx::link {
namespace {

// Positions count from 1. In TCP framing the function code sits at 8 and the data at 10, after the
// id, protocol, length, unit, function and byte count. In RTU framing they sit at 2 and 4.
TEST(ReplyPositions, TcpAndRtuFraming) {
  EXPECT_EQ(DataPos(0, false), 10);
  EXPECT_EQ(DataPos(0, true), 4);
  EXPECT_EQ(DataPos(136, false), 146);
  EXPECT_EQ(DataPos(136, true), 140);
  EXPECT_EQ(FunctionCodePos(false), 8);
  EXPECT_EQ(FunctionCodePos(true), 2);
}

// Writes the bits at 10, the first TCP data position, and reads them back through the reader under
// test.
double FloatFromBits(std::uint32_t bits) {
  TReplyBuffer buffer;
  PutUInt32BE(buffer, 10, bits);
  return ReadFloatBE(buffer, 10);
}

// Results must be the exact doubles: n / 10000, halves to even, +0 for zero.
TEST(ReadFloatBE, RoundsToFourDecimals) {
  struct Case {
    std::uint32_t bits;
    double value;
  };
  const std::array cases = {
      Case{0x4366E084, 230.877},  // 230.87701416015625
      Case{0x3D000000, 0.0312},   // 0.03125: half, to even
      Case{0x3DC00000, 0.0938},   // 0.09375: half, to even
      Case{0xBD000000, -0.0312},  // -0.03125
      Case{0x38D1B717, 0.0001},   // 0.0000999999975
      Case{0x399D4952, 0.0003},   // dividing, not multiplying by 0.0001
      Case{0xB99D4952, -0.0003},
      Case{0x41480000, 12.5},
      Case{0x3F9E0610, 1.2346},             // 1.23456
      Case{0x5851B717, 922337180385280.0},  // largest single that still rounds
      Case{0xD851B717, -922337180385280.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloatFromBits(c.bits), c.value) << std::hex << c.bits;
  }
}

// A zero result must not keep the sign, so -0.0 and tiny negatives read as +0.
TEST(ReadFloatBE, SmallNegativesAndNegativeZeroGivePositiveZero) {
  for (const std::uint32_t bits : {0x80000000U, 0xB851B717U /* -0.00005 */, 0x80000001U}) {
    const double value = FloatFromBits(bits);
    EXPECT_EQ(value, 0.0) << std::hex << bits;
    EXPECT_FALSE(std::signbit(value)) << std::hex << bits;
  }
}

// NaNs, both infinities, the largest finite float and the patterns just beyond the largest cases
// above all give the same marker, -1e-20.
TEST(ReadFloatBE, NonFiniteOrOutOfRangeIsUnreadable) {
  for (const std::uint32_t bits : {0x7FC00000U, 0x7F800000U, 0xFF800000U, 0xFFFFFFFFU, 0x7F800001U,
                                   0x5851B718U, 0xD851B718U, 0x7F7FFFFFU}) {
    EXPECT_EQ(FloatFromBits(bits), -1e-20) << std::hex << bits;
  }
}

// Read from 1 the bytes give -2, from 5 they give 65536 and from 9 INT_MIN. ReadWordBE is
// unsigned, so FF FE is 65534.
TEST(IntegerReaders, BigEndianSignedAndUnsigned) {
  TReplyBuffer buffer;
  PutBytes(buffer, 1, {0xFF, 0xFF, 0xFF, 0xFE, 0x00, 0x01, 0x00, 0x00, 0x80, 0, 0, 0});
  EXPECT_EQ(ReadInt32BE(buffer, 1), -2);
  EXPECT_EQ(ReadInt32BE(buffer, 5), 65536);
  EXPECT_EQ(ReadInt32BE(buffer, 9), INT_MIN);
  EXPECT_EQ(ReadWordBE(buffer, 3), 65534);
  EXPECT_EQ(ReadWordBE(buffer, 6), 0x0100);
}

// The last valid positions read the buffer's end; positions beyond it read zeros.
TEST(ValueReaders, StayInsideTheBuffer) {
  TReplyBuffer buffer;
  PutBytes(buffer, 513, {0x41, 0x48, 0x00, 0x01});
  EXPECT_EQ(ReadInt32BE(buffer, 513), 0x41480001);
  EXPECT_EQ(ReadWordBE(buffer, 515), 1);
  EXPECT_EQ(ReadInt32BE(buffer, 514), 0x48000100);
  EXPECT_EQ(ReadWordBE(buffer, 516), 0x0100);
  // Position 0 and below read as zero, so from -1 the result is 00 00 12 34.
  PutBytes(buffer, 1, {0x12, 0x34});
  EXPECT_EQ(ReadWordBE(buffer, 0), 0x0012);
  EXPECT_EQ(ReadInt32BE(buffer, -1), 0x00001234);
  EXPECT_EQ(ReadFloatBE(buffer, INT_MIN), 0.0);
  EXPECT_EQ(ReadFloatBE(buffer, INT_MAX), 0.0);
}

struct TextCase {
  std::vector<std::uint8_t> bytes;
  int n;
  std::string text;
};

template <std::size_t N>
void ExpectTexts(std::string (*reader)(const TReplyBuffer&, int, int),
                 const std::array<TextCase, N>& cases) {
  for (const TextCase& c : cases) {
    TReplyBuffer buffer;
    PutBytes(buffer, 20, c.bytes);
    EXPECT_EQ(reader(buffer, 20, c.n), c.text) << c.text;
  }
}

// Trailing spaces and zero bytes are dropped. A control byte left inside, such as 0x00 or 0x0A,
// becomes 0x01. A leading space and bytes from 0x7F up stay as they are.
TEST(ReadFixedString, MarksControlBytesAndTrimsTheEnd) {
  const std::array cases = {
      TextCase{{0x41, 0x42, 0x00, 0x43, 0x20, 0x00},
               6,
               "AB\x01"
               "C"},
      TextCase{{0x20, 0x20, 0x00, 0x00}, 4, ""},
      TextCase{{0x4B, 0x51, 0x56, 0x33, 0x20, 0x20}, 6, "KQV3"},
      TextCase{{0x20, 0x41, 0x0A, 0x42},
               4,
               " A\x01"
               "B"},
      TextCase{{0xC3, 0xA4, 0x7F, 0x41}, 3, "\xC3\xA4\x7F"},
      TextCase{{0x41, 0x42}, 0, ""},
  };
  ExpectTexts(ReadFixedString, cases);
}

// Bytes before the first zero are kept unchanged, trailing space and control bytes included.
// Reading stops after n bytes if no zero comes.
TEST(ReadZString, EndsAtTheFirstZeroByte) {
  const std::array cases = {
      TextCase{{0x31, 0x30, 0x2E, 0x00, 0x35}, 5, "10."},
      TextCase{{0x00, 0x41}, 2, ""},
      TextCase{{0x41, 0x42}, 0, ""},
      TextCase{{0x41, 0x42, 0x43}, 2, "AB"},
      TextCase{{0x01, 0xFF, 0x20, 0x00}, 4, "\x01\xFF "},
  };
  ExpectTexts(ReadZString, cases);
}

// Both text readers read up to position 511 and never further.
TEST(TextReaders, BoundsAt511) {
  TReplyBuffer buffer;
  buffer.Bytes.fill('A');
  const std::string sixteen(16, 'A');
  for (const auto reader : {ReadFixedString, ReadZString}) {
    EXPECT_EQ(reader(buffer, 496, 16), sixteen);
    // The read is all or nothing: 16 bytes from 497 would end at 512, so nothing is returned
    // rather than 15 bytes.
    EXPECT_EQ(reader(buffer, 497, 16), "");
    EXPECT_EQ(reader(buffer, 511, 1), "A");
    EXPECT_EQ(reader(buffer, 512, 1), "");
    // Position 0, a negative length, and a length whose end would pass the int range from position
    // 1 are refused as well.
    EXPECT_EQ(reader(buffer, 0, 4), "");
    EXPECT_EQ(reader(buffer, 1, -1), "");
    EXPECT_EQ(reader(buffer, 65535, 1), "");
    EXPECT_EQ(reader(buffer, 1, INT_MAX), "");
  }
}

// HexDump writes two uppercase digits and a space per byte. AsciiDump turns 0x00 and 0x80 into
// spaces but keeps 0x7F.
TEST(Dumps, BytesFromPositionOne) {
  TReplyBuffer buffer;
  PutBytes(buffer, 1, {0x01, 0xAB});
  EXPECT_EQ(HexDump(buffer, 2), "01 AB ");
  PutBytes(buffer, 1, {0x41, 0x00, 0x7F, 0x80, 0x42});
  EXPECT_EQ(AsciiDump(buffer, 5), "A \x7F B");
}

TEST(Dumps, CountOutsideTheBuffer) {
  TReplyBuffer buffer;
  buffer.Bytes.fill(0x41);
  for (const int count : {0, -1, INT_MIN}) {
    EXPECT_EQ(HexDump(buffer, count), "");
    EXPECT_EQ(AsciiDump(buffer, count), "");
  }
  // The dumps stop at position 516, so 600 asked gives 516 bytes, or 1548 hex characters.
  EXPECT_EQ(HexDump(buffer, 600).size(), 3U * 516);
  EXPECT_EQ(AsciiDump(buffer, INT_MAX), std::string(516, 'A'));
}

// The code is the byte after the function code, here at 9. Codes without a text give an empty
// string.
TEST(ExceptionText, TextPerCode) {
  struct Case {
    std::uint8_t code;
    const char* text;
  };
  const std::array cases = {
      Case{1, "Error: Illegal function"},
      Case{2, "Error: Illegal data address"},
      Case{3, "Error: Illegal data value"},
      Case{4, "Error: Slave device failure"},
      Case{5, "Error: Acknowledge"},
      Case{6, "Error: Slave device busy"},
      Case{8, "Error: Memory parity error"},
      Case{10, "Error: Gateway path unavailable"},
      Case{11, "Error: Gateway target device failed to respond"},
      Case{0, ""},
      Case{7, ""},
      Case{9, ""},
      Case{12, ""},
      Case{255, ""},
  };
  for (const Case& c : cases) {
    TReplyBuffer buffer;
    PutBytes(buffer, 1, {0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x01, 0x84, c.code});
    EXPECT_EQ(ExceptionText(buffer, FunctionCodePos(false)), c.text) << int{c.code};
  }
}

TEST(ExceptionText, OnlyForAnExceptionFunctionCode) {
  TReplyBuffer tcp;
  PutBytes(tcp, 1, {0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0x01, 0x04, 0x02, 0x00, 0x00});
  EXPECT_EQ(ExceptionText(tcp, FunctionCodePos(false)), "");
  // The high bit alone marks an exception: 0x7F gives no text, while 0x80 reads the code 02 at 9.
  tcp.At(8) = 0x7F;
  EXPECT_EQ(ExceptionText(tcp, FunctionCodePos(false)), "");
  tcp.At(8) = 0x80;
  EXPECT_EQ(ExceptionText(tcp, FunctionCodePos(false)), "Error: Illegal data address");

  TReplyBuffer rtu;
  PutBytes(rtu, 1, {0x01, 0x83, 0x0B, 0xC1, 0x34});
  EXPECT_EQ(ExceptionText(rtu, FunctionCodePos(true)),
            "Error: Gateway target device failed to respond");
  // Read at the TCP position, the 5-byte RTU frame has only zeros there.
  EXPECT_EQ(ExceptionText(rtu, FunctionCodePos(false)), "");
  // Position 516 holds an exception code, but its code byte would lie past the buffer, so there is
  // no text.
  rtu.At(516) = 0x83;
  EXPECT_EQ(ExceptionText(rtu, 516), "");
  EXPECT_EQ(ExceptionText(rtu, INT_MAX), "");
}

}  // namespace
}  // namespace kqvx::link

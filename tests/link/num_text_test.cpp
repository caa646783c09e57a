/*
 * Checks the number-to-text helpers. These cover plain decimal integers, and fixed-width hex,
 * binary and decimal forms of a byte. They also cover a duration written with its two or three
 * largest units, and a run of bytes as hex with a blank after each byte.
 */
#include "link/num_text.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

namespace kqvx::link {
namespace {

TEST(IntToText, SignWithoutPaddingOrSeparators) {
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(1234567), "1234567");
  EXPECT_EQ(IntToText(-7), "-7");
  // Both extremes of int must print in full, INT_MIN included.
  EXPECT_EQ(IntToText(INT_MIN), "-2147483648");
  EXPECT_EQ(IntToText(INT_MAX), "2147483647");
}

TEST(ByteTexts, Examples) {
  EXPECT_EQ(ByteToHex2(0), "00");
  EXPECT_EQ(ByteToHex2(10), "0A");
  EXPECT_EQ(ByteToHex2(171), "AB");
  EXPECT_EQ(ByteToHex2(255), "FF");
  EXPECT_EQ(ByteToBin8(0), "00000000");
  EXPECT_EQ(ByteToBin8(5), "00000101");
  EXPECT_EQ(ByteToBin8(128), "10000000");
  EXPECT_EQ(ByteToDec3(0), "000");
  EXPECT_EQ(ByteToDec3(7), "007");
  EXPECT_EQ(ByteToDec3(42), "042");
  EXPECT_EQ(ByteToDec3(255), "255");
}

// Every byte: full width, only the base's upper-case digits, and the value reads back.
TEST(ByteTexts, EveryByteHasFullWidthAndReadsBack) {
  // Each form pairs a byte-to-text function with the base, width and digit set its output must
  // keep.
  struct Form {
    std::string (*toText)(std::uint8_t);
    int base;
    std::size_t width;
    const char* digits;
  };
  const std::array forms = {Form{ByteToHex2, 16, 2, "0123456789ABCDEF"},
                            Form{ByteToBin8, 2, 8, "01"}, Form{ByteToDec3, 10, 3, "0123456789"}};
  for (const Form& form : forms) {
    for (int b = 0; b <= 255; ++b) {
      const std::string text = form.toText(static_cast<std::uint8_t>(b));
      ASSERT_EQ(text.size(), form.width) << text;
      ASSERT_EQ(text.find_first_not_of(form.digits), std::string::npos) << text;
      // std::stoi in the form's base reads the text back and accepts leading zeros, so width and
      // value are checked on their own lines.
      ASSERT_EQ(std::stoi(text, nullptr, form.base), b) << text;
    }
  }
}

// Zero or fewer seconds give "0s", and under an hour gives "m s". Then come "h m", "d h", and "w d
// h" from a week on, with lower units dropped: 3661 s is 1 h 1 m 1 s and reads "1h 1m". INT_MAX,
// 2147483647, is 3550 weeks plus 443647 s, which is 5 days plus 11647 s, or 3 h.
TEST(SecondsToText, LargestUnitAndTheNextOnes) {
  struct Case {
    std::int32_t seconds;
    const char* text;
  };
  const std::array cases = {
      Case{INT_MIN, "0s"},
      Case{-5, "0s"},
      Case{-1, "0s"},
      Case{0, "0s"},
      Case{1, "0m 1s"},
      Case{59, "0m 59s"},
      Case{60, "1m 0s"},
      Case{3599, "59m 59s"},
      Case{3600, "1h 0m"},
      Case{3661, "1h 1m"},
      Case{86399, "23h 59m"},
      Case{86400, "1d 0h"},
      Case{86400 + 3661, "1d 1h"},
      Case{604799, "6d 23h"},
      Case{604800, "1w 0d 0h"},
      Case{694861, "1w 1d 1h"},
      Case{INT_MAX, "3550w 5d 3h"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SecondsToText(c.seconds), c.text) << c.seconds;
  }
}

TEST(BytesToHex, EachByteFollowedByABlank) {
  const std::array<std::uint8_t, 3> bytes = {0x01, 0xAB, 0xFF};
  // Unlike FrameText, BytesToHex leaves a blank after the last byte too.
  EXPECT_EQ(BytesToHex(bytes), "01 AB FF ");
  EXPECT_EQ(BytesToHex({}), "");
}

}  // namespace
}  // namespace kqvx::link

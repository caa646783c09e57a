// The hexadecimal fields of the Comm tool: keys, conversion, and the text of a value.

#include "window/hex_field.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kqvx::window {
namespace {

// Every byte from 1 to 255 goes through the filter, which leaves a passing key unchanged and turns
// any other key into '\0'. Byte 0 is skipped because it is the refusal mark. The 23 keys are
// backspace, ten digits and twelve letters.
TEST(HexKeySet, PassesBackspaceDigitsAndHexLettersOfEitherCaseOnly) {
  std::string passed;
  for (int code = 1; code < 256; ++code) {
    char key = static_cast<char>(code);
    FilterHexKey(key);
    if (key != '\0') {
      EXPECT_EQ(key, static_cast<char>(code)) << "a key passes unchanged";
      passed += key;
    }
  }
  EXPECT_EQ(passed, "\b0123456789ABCDEFabcdef");
  EXPECT_EQ(HexKeySet.size(), 23u);
}

TEST(HexFieldValue, ConvertsHexadecimalDigitsWithOrWithoutTheDollar) {
  struct Case {
    std::string text;
    std::optional<std::int64_t> value;
  };
  // Values stop at 1 << 32, even for text beyond 64 bits. One leading '$' is allowed. Empty text,
  // a lone '$', spaces, signs, a 0x prefix or a misplaced dollar give no value.
  const Case cases[] = {
      {"10", 16},
      {"FFFF", 65535},
      {"00", 0},
      {"a", 10},
      {"FFF", 4095},
      {"fF", 255},
      {"$1f", 31},
      {"0000000000001", 1},
      {"FFFFFFFF", 0xFFFFFFFF},
      {"100000000", std::int64_t{1} << 32},
      {"123456789ABCDEF0123", std::int64_t{1} << 32},  // beyond 64 bits too
      {"", std::nullopt},
      {"$", std::nullopt},
      {"G", std::nullopt},
      {"1x", std::nullopt},
      {"0x1", std::nullopt},
      {"-1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1$2", std::nullopt},
      {"$$1", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HexFieldValue(c.text), c.value) << '"' << c.text << '"';
  }
}

// The second argument is the digit count. Shorter values are padded with zeros, and letters come
// out in upper case.
TEST(HexFieldText, UpperCaseWithLeadingZerosToTheDigitsOfTheField) {
  EXPECT_EQ(HexFieldText(16, 2), "10");
  EXPECT_EQ(HexFieldText(0, 2), "00");
  EXPECT_EQ(HexFieldText(10, 2), "0A");
  EXPECT_EQ(HexFieldText(255, 2), "FF");
  EXPECT_EQ(HexFieldText(6, 4), "0006");
  EXPECT_EQ(HexFieldText(0xABC, 4), "0ABC");
  EXPECT_EQ(HexFieldText(65535, 4), "FFFF");
}

}  // namespace
}  // namespace kqvx::window

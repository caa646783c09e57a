/*
 * Pins WholeNumber, which turns text into a 32-bit integer or nothing, row by row: decimal and
 * signed text, the base marks, what makes text not a number, how 64-bit values fold into 32 bits,
 * and the length limit.
 */
#include "shell/whole_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kqvx::test {
namespace {

struct WholeNumberCase {
  std::string text;
  // nullopt when the text is refused.
  std::optional<std::int32_t> expected;
};

std::ostream& operator<<(std::ostream& out, const WholeNumberCase& c) {
  // Long rows are cut to 40 characters so a failure message stays readable.
  return out << '"' << (c.text.size() > 40 ? c.text.substr(0, 40) + "..." : c.text) << '"';
}

class WholeNumberTest : public testing::TestWithParam<WholeNumberCase> {};

TEST_P(WholeNumberTest, ConvertsOrRefuses) {
  EXPECT_EQ(shell::WholeNumber(GetParam().text), GetParam().expected);
}

constexpr std::nullopt_t kNotANumber = std::nullopt;

// Base marks: $, x, X and 0x mean hexadecimal, & octal and % binary, with a sign only before the
// mark. Text is read as 64 bits and the low 32 returned: 2147483648 gives INT32_MIN, 4294967297
// (2^32 + 1) gives 1 and $100000005 gives 5. Decimal must fit a signed 64-bit value, so
// 9223372036854775807, whose low 32 bits are all set, gives -1 and -9223372036854775808 gives 0;
// the other bases take all 64 bits unsigned, so $FFFFFFFFFFFFFFFF is -1 and its negation 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeNumberTest,
    testing::Values(
        // decimal, signs, leading zeros stay decimal
        WholeNumberCase{"0", 0}, WholeNumberCase{"010", 10}, WholeNumberCase{"+7", 7},
        WholeNumberCase{"-7", -7}, WholeNumberCase{"--7", kNotANumber},
        WholeNumberCase{"+-7", kNotANumber}, WholeNumberCase{"- 7", kNotANumber},
        // blanks and tabs only in front
        WholeNumberCase{"  \t 42", 42}, WholeNumberCase{"\t-3", -3},
        WholeNumberCase{"5 ", kNotANumber}, WholeNumberCase{"5\t", kNotANumber},
        WholeNumberCase{"1 2", kNotANumber}, WholeNumberCase{"\n5", kNotANumber},
        // base marks
        WholeNumberCase{"$2580", 9600}, WholeNumberCase{"x2580", 9600}, WholeNumberCase{"X1f", 31},
        WholeNumberCase{"0x2580", 9600}, WholeNumberCase{"0XfF", 255}, WholeNumberCase{"-$10", -16},
        WholeNumberCase{"&17", 15}, WholeNumberCase{"&8", kNotANumber}, WholeNumberCase{"%101", 5},
        WholeNumberCase{"%102", kNotANumber}, WholeNumberCase{"12a", kNotANumber},
        WholeNumberCase{"$g", kNotANumber}, WholeNumberCase{"0x0x1", kNotANumber},
        WholeNumberCase{"$-1", kNotANumber},
        // no digits
        WholeNumberCase{"", kNotANumber}, WholeNumberCase{"   ", kNotANumber},
        WholeNumberCase{"-", kNotANumber}, WholeNumberCase{"$", kNotANumber},
        WholeNumberCase{"0x", kNotANumber}, WholeNumberCase{"&", kNotANumber},
        WholeNumberCase{"%", kNotANumber},
        // the low 32 bits
        WholeNumberCase{"2147483647", 2147483647}, WholeNumberCase{"2147483648", INT32_MIN},
        WholeNumberCase{"4294967297", 1}, WholeNumberCase{"$FFFFFFFF", -1},
        WholeNumberCase{"$100000005", 5},
        // 64 bits: signed for decimal, all bits for the other bases
        WholeNumberCase{"9223372036854775807", -1},
        WholeNumberCase{"9223372036854775808", kNotANumber},
        WholeNumberCase{"-9223372036854775808", 0},
        WholeNumberCase{"-9223372036854775809", kNotANumber},
        WholeNumberCase{"99999999999999999999", kNotANumber},
        WholeNumberCase{"$FFFFFFFFFFFFFFFF", -1},
        WholeNumberCase{"$10000000000000000", kNotANumber},
        WholeNumberCase{"-$FFFFFFFFFFFFFFFF", 1}, WholeNumberCase{"%" + std::string(64, '1'), -1},
        WholeNumberCase{"%1" + std::string(64, '0'), kNotANumber},
        // length: 255 characters are read, 256 are not, whatever they hold
        WholeNumberCase{std::string(254, '0') + "7", 7},
        WholeNumberCase{std::string(255, '0') + "7", kNotANumber},
        WholeNumberCase{std::string(254, ' ') + "7", 7},
        WholeNumberCase{std::string(255, ' ') + "7", kNotANumber}));

}  // namespace
}  // namespace kqvx::test

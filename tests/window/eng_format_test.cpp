#include "window/eng_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "window/float_format.h"

namespace kqvx::window {
namespace {

class EngFormatTest : public ::testing::Test {
 protected:
  void TearDown() override { InitEngineeringFormats(); }

  static std::string Format(double value, std::string_view format) {
    EngineeringFormat = format;
    return FormatEngineering(value);
  }
};

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

struct Case {
  double value;
  std::string_view format;
  std::string_view text;
};

// Every bound of both ladders from both sides, each prefix, and the four
// formats the window uses.
TEST_F(EngFormatTest, Boundaries) {
  const Case cases[] = {
      {0, "%9.3f", "    0.000 "},
      {999, "%9.3f", "  999.000 "},
      {999, "%7.2f", " 999.00 "},
      // Between 999 and 1000: "K", and rounding shows 1.
      {999.9, "%9.3f", "    1.000K"},
      {1000, "%9.3f", "    1.000K"},
      {999999, "%9.3f", "  999.999K"},
      {999999, "%7.2f", "1000.00K"},
      {1e6, "%9.3f", "    1.000M"},
      // "G" tests against 1e9 itself.
      {1e9, "%9.3f", " 1000.000M"},
      {1e12, "%9.3f", "    1.000T"},
      {1e15, "%7.2f ", "   1.00 P"},
      // Needs the extended bound: in double it equals 1e18 and gives "P".
      {1e18, "%9.3f", "    1.000E"},
      {1e21, "%9.3f", " 1000.000E"},
      // The double nearest 1e24 lies just below the extended bound.
      {1e24, "%9.3f", " 1000.000Z"},
      {2e25, "%9.3f", "   20.000Y"},
      {12345678, "%7.2f ", "  12.35 M"},
      {0.5, "%9.3f", "  500.000m"},
      {0.5, "%7.2f ", " 500.00 m"},
      // The double nearest 0.001 lies just above the extended bound.
      {0.001, "%9.3f", "    1.000m"},
      {0.000999, "%9.3f", "  999.000\xC2\xB5"},
      {0.0001, "%9.3f", "  100.000\xC2\xB5"},
      {0.0001, "%.2f", "100.00\xC2\xB5"},
      {2.5e-10, "%9.3f", "  250.000p"},
      {5e-13, "%9.3f", "  500.000f"},
      {3e-17, "%9.3f", "   30.000a"},
      // The double nearest 1e-24 lies just below the extended bound: no prefix.
      {1e-24, "%9.3f", "    0.000 "},
      {1e-30, "%9.3f", "    0.000 "},
      {-0.5, "%9.3f", " -500.000m"},
      {-1500, "%7.2f", "  -1.50K"},
      {1500, "%7.2f ", "   1.50 K"},
      {1500, "%.2f", "1.50K"},
      {5.5, "%7.2f ", "   5.50  "},
      {5.5, "%.2f", "5.50 "},
      {-1e-20, "%7.2f", " -10.00z"},
      {-1e-17, "%7.2f ", " -10.00 a"},
      {NaN, "%9.3f", "      nan "},
      {Infinity, "%9.3f", "      infY"},
      {-Infinity, "%.2f", "-infY"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format(c.value, c.format), c.text) << c.value << " with \"" << c.format << '"';
  }
}

TEST_F(EngFormatTest, TextAroundTheSpecifierIsCopied) {
  EXPECT_EQ(Format(1500, "<%6.1f|"), "<   1.5|K");
  EXPECT_EQ(Format(2, "[%.0f]"), "[2] ");
  // No number format at all: nothing is handed to the C library.
  EXPECT_EQ(Format(1500, "%s%n%d"), "%s%n%dK");
  EXPECT_EQ(Format(1500, "%9f"), "%9fK");
  EXPECT_EQ(Format(1500, "%100.1f"), "%100.1fK");
  EXPECT_EQ(Format(1500, ""), "K");
}

TEST_F(EngFormatTest, KeepsTheFirst32Characters) {
  const std::string format = "%5.1f" + std::string(30, '-');
  EngineeringFormat = format;
  EXPECT_EQ(EngineeringFormat.Text(), format.substr(0, 32));
  EXPECT_EQ(FormatEngineering(1), "  1.0" + std::string(27, '-') + " ");
  InitEngineeringFormats();
  EXPECT_EQ(EngineeringFormat.Text(), "%9.3f");
}

// The exact binary value is rounded, halves to even: 0.125 and 0.375 are
// exact, 2.675 lies just below its decimal.
TEST(FormatFloat, RoundsTheExactBinaryValue) {
  EXPECT_EQ(FormatFloat("%.2f", 0.125), "0.12");
  EXPECT_EQ(FormatFloat("%.2f", 0.375), "0.38");
  EXPECT_EQ(FormatFloat("%.2f", 2.675), "2.67");
  EXPECT_EQ(FormatFloat("%6.3f", 0.95), " 0.950");
  EXPECT_EQ(FormatFloat("%6.3f", -0.5), "-0.500");
  EXPECT_EQ(FormatFloat("%5.2f", 0.95), " 0.95");
}

TEST(FormatFloat, NumbersWiderThanItsBuffer) {
  const std::string text = FormatFloat("%.1f", 1e300);
  EXPECT_EQ(text.size(), 303U);
  EXPECT_EQ(text.substr(0, 4), "1000");
  EXPECT_EQ(text.substr(text.size() - 2), ".0");
}

}  // namespace
}  // namespace kqvx::window

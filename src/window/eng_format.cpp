#include "window/eng_format.h"

#include <array>
#include <cmath>
#include <limits>

namespace kqvx::window {

// The ladders' bounds sit between neighbours that double precision cannot tell
// apart (999 999 999 999 999 999 rounds to 1e18 there), so the tests and the
// scaling need the x87 extended format.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "the prefix ladders need 80-bit extended long double");

namespace {

struct TPrefixStep {
  long double Bound;
  std::string_view Prefix;
  long double Factor;  // x is divided by it (upper ladder) or multiplied (lower)
};

// Tests "a > Bound", first match wins. The bounds are not uniform: "Z", "Y"
// and "G" test their factor itself, the others one less than it.
constexpr std::array<TPrefixStep, 8> UpperLadder{{
    {1e24L, "Y", 1e24L},
    {1e21L, "Z", 1e21L},
    {999'999'999'999'999'999.0L, "E", 1e18L},
    {999'999'999'999'999.0L, "P", 1e15L},
    {999'999'999'999.0L, "T", 1e12L},
    {1'000'000'000.0L, "G", 1e9L},
    {999'999.0L, "M", 1e6L},
    {999.0L, "K", 1e3L},
}};

// Tests "a < Bound", first match wins; below 1e-24 the value stays as it is.
constexpr std::array<TPrefixStep, 9> LowerLadder{{
    {1e-24L, " ", 1.0L},
    {1e-21L, "y", 1e24L},
    {1e-18L, "z", 1e21L},
    {1e-15L, "a", 1e18L},
    {1e-12L, "f", 1e15L},
    {1e-9L, "p", 1e12L},
    {1e-6L, "n", 1e9L},
    {1e-3L, "\xC2\xB5", 1e6L},
    {1.0L, "m", 1e3L},
}};

constexpr std::string_view NoPrefix = " ";

}  // namespace

TEngineeringFormat EngineeringFormat(DefaultEngineeringFormat);

TEngineeringFormat& TEngineeringFormat::operator=(std::string_view text) {
  return *this = TEngineeringFormat(text);
}

void InitEngineeringFormats() { EngineeringFormat = DefaultEngineeringFormat; }

std::string FormatEngineering(double value) {
  long double x = value;
  const long double a = std::fabs(x);
  std::string_view prefix = NoPrefix;
  if (a <= 999.0L) {
    for (const TPrefixStep& step : LowerLadder) {
      if (a < step.Bound) {
        x *= step.Factor;
        prefix = step.Prefix;
        break;
      }
    }
  } else {
    // NaN lands here and passes no test.
    for (const TPrefixStep& step : UpperLadder) {
      if (a > step.Bound) {
        x /= step.Factor;
        prefix = step.Prefix;
        break;
      }
    }
  }
  std::string text;
  EngineeringFormat.Format().AppendTo(text, x);
  text += prefix;
  return text;
}

}  // namespace kqvx::window

/*
 * Tests DateTime, which counts days since 30 December 1899 as a double. Format is checked against
 * patterns of y, m, d, h, n, s and DDDD, FromParts against that day count, and Now against both
 * the seam and the local clock.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include <ctime>
#include <iomanip>
#include <ostream>

namespace kqvx::test {
namespace {

using platform::DateTime;

// One millisecond as a fraction of a day, for times just off a whole second.
constexpr double kMsInDays = 1.0 / 86'400'000;

struct FormatCase {
  DateTime time;
  const char* pattern;
  const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
  *out << std::setprecision(17) << c.time.Days() << " as " << c.pattern;
}

class DateTimeFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DateTimeFormatTest, Formats) {
  EXPECT_EQ(GetParam().time.Format(GetParam().pattern), GetParam().expected);
}

const DateTime kJan31 = DateTime::FromParts(2025, 1, 31, 14, 3, 22);
const DateTime kMar5 = DateTime::FromParts(2025, 3, 5, 7, 8, 9);
// One ms before 2025; adding 0.6 ms rounds to the next millisecond, which is midnight of 1 January
// 2025, a Wednesday.
const DateTime kYearEnd = DateTime::FromParts(2024, 12, 31, 23, 59, 59, 999);

// DateTime(1.75) is 31 December 1899 at 18:00, one and three quarter days after day 0.
INSTANTIATE_TEST_SUITE_P(
    Patterns, DateTimeFormatTest,
    ::testing::Values(
        FormatCase{kJan31, "yymmdd_hhnnss", "250131_140322"},
        FormatCase{kJan31, "yyyy-mm-dd_hh-nn-ss", "2025-01-31_14-03-22"},
        FormatCase{kMar5, "d-m-yy hh:nn:ss", "5-3-25 07:08:09"},
        FormatCase{kMar5, " DDDD hh:nn:ss", " Wednesday 07:08:09"},
        FormatCase{kMar5, "  hh:nn:ss  ", "  07:08:09  "},
        FormatCase{kJan31, "dd.mm. DDDD", "31.01. Friday"},
        FormatCase{DateTime(0.0), "yyyy-mm-dd DDDD", "1899-12-30 Saturday"},
        FormatCase{DateTime(1.75), "d-m-yy hh:nn:ss", "31-12-99 18:00:00"},
        // A day fraction just below the second still shows that second.
        FormatCase{DateTime(kJan31.Days() - 0.4 * kMsInDays), "hhnnss", "140322"},
        // Milliseconds are cut, not rounded up into the next second.
        FormatCase{DateTime::FromParts(2025, 1, 31, 14, 3, 22, 999), "hhnnss", "140322"},
        // Rounding to the millisecond may carry into the next day and year.
        FormatCase{DateTime(kYearEnd.Days() + 0.6 * kMsInDays), "yymmdd_hhnnss DDDD",
                   "250101_000000 Wednesday"},
        FormatCase{kYearEnd, "yymmdd_hhnnss", "241231_235959"}));

TEST(DateTimeTest, FromPartsCountsDaysSinceTheEndOf1899) {
  EXPECT_EQ(DateTime::FromParts(1899, 12, 30), DateTime(0.0));
  // 31 January 2025 is day 45688, and noon adds 0.5.
  EXPECT_EQ(DateTime::FromParts(2025, 1, 31, 12), DateTime(45688.5));
}

TEST(DateTimeTest, NowIsTheLocalTimeUnlessTheSeamIsSet) {
  const DateTime midnight = DateTime::FromParts(2025, 1, 1);
  platform::SetNowSourceForTest([&] { return midnight; });
  EXPECT_EQ(DateTime::Now(), midnight);
  platform::SetNowSourceForTest({});

  // Builds the expected time from localtime fields, cut to whole seconds, so Now must fall between
  // the second before the call and two seconds after it.
  const auto localParts = [](std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                               local.tm_hour, local.tm_min, local.tm_sec);
  };
  const std::time_t before = std::time(nullptr);
  const DateTime now = DateTime::Now();
  const std::time_t after = std::time(nullptr);
  // Now keeps milliseconds while localParts cuts them, so Now is at least the second of `before`.
  EXPECT_GE(now.Days(), localParts(before).Days());
  // time() may read a coarse clock that lags the precise one by a few ms.
  EXPECT_LT(now.Days(), localParts(after + 2).Days());
}

}  // namespace
}  // namespace kqvx::test

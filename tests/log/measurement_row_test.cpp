/*
 * Checks the text of one measurement row and its headers. AppendRow is checked against a fixed
 * example row, and its numbers byte for byte against the C library's "%.2f" for chosen, random and
 * four-decimal values. The date is checked as RowDateTimeText writes it, along with HasRow's
 * cut-off and the decimal point under a German locale. ExpectPrintfBytes puts a value in field 3
 * and looks for the snprintf text between tabs.
 */
#include "log/measurement_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>

#include "log/example_record.h"
#include "log/temp_folder.h"
#include "platform/date_time.h"

namespace kqvx::test {
namespace {

using link::TMeasurementRecord;
using platform::DateTime;

// AppendRow adds to the string it is given, so starting from empty makes the row the whole result.
std::string RowOf(const TMeasurementRecord& record) {
  std::string row;
  log::AppendRow(row, record);
  return row;
}

TEST(MeasurementFileHeader, KQV3NamesAndTheColumnNames) {
  link::TInstrumentInfo info;
  info.MainUnitName = "KQV3-400";
  info.ModuleName = {"TM-4", "CS-1", "", "NW-2"};
  EXPECT_EQ(log::UnitAndModulesLine(info), kUnitLine);
  EXPECT_EQ(log::ColumnNamesLine(), kColumnLine);
}

TEST(MeasurementFileHeader, KQV1EndsInThreeBlanks) {
  link::TInstrumentInfo info;
  info.MainUnitName = "KQV1";
  // The three empty module names still count as items, so they leave three blanks at the end of
  // the line.
  info.ModuleName = {"IO-1", "", "", ""};
  EXPECT_EQ(log::UnitAndModulesLine(info), "# Unit and modules\tKQV1 IO-1   \n");
}

TEST(MeasurementRow, ExampleRowHasTheTwentyEightFieldsOfTheHeader) {
  const std::string row = RowOf(ExampleRecord());
  EXPECT_EQ(row, kExampleRow);
  // 27 tabs separate 28 fields, in the row as in the column names.
  EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 27);
  const std::string names = log::ColumnNamesLine();
  EXPECT_EQ(std::count(names.begin(), names.end(), '\t'), 27);
}

TEST(MeasurementRow, NegativeAndZeroValuesAndCounters) {
  TMeasurementRecord record = ExampleRecord();
  record.V01 = -512.3;
  record.V02 = 0;
  record.DI1 = -5;
  record.DI2 = 2147483647;
  const std::string row = RowOf(record);
  EXPECT_TRUE(row.starts_with("13-12-26 14:03:09\t1\t-512.30\t0.00\t0.00\t")) << row;
  EXPECT_TRUE(row.ends_with("\t-5\t2147483647\n")) << row;
}

// The bytes of "%.2f" in the C locale, for the value that is field 3 of the row.
void ExpectPrintfBytes(double value) {
  TMeasurementRecord record = ExampleRecord();
  record.V01 = value;
  char text[400];
  // Tabs on both sides tie the match to field 3, which follows the example's device address 1.
  std::snprintf(text, sizeof text, "\t1\t%.2f\t", value);
  EXPECT_NE(RowOf(record).find(text), std::string::npos) << text;
}

// Ties in hundredths that binary can hold round to even; the others as their
// binary value lies; small negative values keep their sign.
TEST(MeasurementRow, ValuesAsPrintfWritesThem) {
  for (const double value : {0.125, 0.375, -0.625, 1234.125, 1234.375, 1.005, 2.675, 0.015,
                             -0.001, -0.0, 0.0, -1e-20, 5e-324, 1e16, 9.2e16, 1e17, -3.4e38,
                             1e300, HUGE_VAL, -HUGE_VAL, std::nan(""), -std::nan("")}) {
    ExpectPrintfBytes(value);
  }
}

// Doubles of every exponent, from their bits.
TEST(MeasurementRow, AnyDoubleAsPrintfWritesIt) {
  // A fixed seed repeats the same 20000 bit patterns in every run, so a failure can be reproduced.
  std::mt19937_64 bits(20261213);
  for (int i = 0; i < 20000; ++i) {
    ExpectPrintfBytes(std::bit_cast<double>(bits()));
  }
}

// Measured values: four decimals, as the link rounds them.
TEST(MeasurementRow, FourDecimalValuesAsPrintfWritesThem) {
  for (int i = -200000; i <= 200000; i += 7) {
    // i / 10000.0 steps from -20 to 20 in four-decimal values; i * 13.0001 reaches about ±2.6
    // million.
    ExpectPrintfBytes(i / 10000.0);
    ExpectPrintfBytes(i * 13.0001);
  }
}

TEST(MeasurementRow, TheSnapshotsOwnDeviceAddress) {
  TMeasurementRecord record = ExampleRecord();
  record.Device = 247;
  EXPECT_TRUE(RowOf(record).starts_with("13-12-26 14:03:09\t247\t231.40\t"));
}

struct DateCase {
  DateTime time;
  const char* text;
};

void PrintTo(const DateCase& c, std::ostream* out) { *out << c.text; }

class RowDateTime : public ::testing::TestWithParam<DateCase> {};

TEST_P(RowDateTime, DayAndMonthWithoutZerosTimeOnlyWhenNotMidnight) {
  EXPECT_EQ(log::RowDateTimeText(GetParam().time.Days()), GetParam().text);
}

// The 700 ms case stays at :09, and exact midnight drops the time while one second past it keeps
// it.
INSTANTIATE_TEST_SUITE_P(
    Times, RowDateTime,
    ::testing::Values(DateCase{DateTime::FromParts(2026, 12, 13, 14, 3, 9), "13-12-26 14:03:09"},
                      DateCase{DateTime::FromParts(2026, 3, 5, 8, 4, 9, 700), "5-3-26 08:04:09"},
                      DateCase{DateTime::FromParts(2026, 3, 5), "5-3-26"},
                      DateCase{DateTime::FromParts(2026, 3, 5, 0, 0, 1), "5-3-26 00:00:01"},
                      DateCase{DateTime::FromParts(2009, 1, 31, 23, 59, 59), "31-1-09 23:59:59"}));

TEST(MeasurementRow, OnlySnapshotsLaterThanTenDays) {
  TMeasurementRecord record;
  EXPECT_FALSE(log::HasRow(record));
  record.Time = 10.0;
  EXPECT_FALSE(log::HasRow(record));
  // NaN fails any comparison, so it has no row either, like exactly 10.0 above.
  record.Time = std::nan("");
  EXPECT_FALSE(log::HasRow(record));
  record.Time = 10.0001;
  EXPECT_TRUE(log::HasRow(record));
}

// The toolkit sets the user's locale at start-up; a German one must not turn
// the decimal points into commas.
class CommaLocale : public ::testing::Test {
protected:
  void SetUp() override {
    // Uses the installed locale when there is one, and otherwise tries to build it; with neither,
    // the test is skipped rather than failed.
    if (std::setlocale(LC_NUMERIC, kName) == nullptr && !BuildLocale()) {
      GTEST_SKIP() << "no " << kName << " locale, nor its sources (package locales)";
    }
  }
  void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }

  // Machines without the locale installed: made from the C library's sources.
  bool BuildLocale() {
    // -c makes localedef write its output despite warnings; the output goes into the temporary
    // folder, not the system's locale folder.
    const std::string command = "localedef -c -i de_DE -f UTF-8 '" + folder.Path() + kName +
                                "' >/dev/null 2>&1";
    static_cast<void>(std::system(command.c_str()));
    ::setenv("LOCPATH", folder.Path().c_str(), 1);
    // LOCPATH points setlocale at the temporary folder only for this call, and is unset again
    // right after.
    const bool made = std::setlocale(LC_NUMERIC, kName) != nullptr;
    ::unsetenv("LOCPATH");
    return made;
  }

  static constexpr const char* kName = "de_DE.UTF-8";
  TempFolder folder;
};

TEST_F(CommaLocale, RowsKeepTheirPoints) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", 1.5);
  // Proves the locale took effect, so the row check below tests something.
  ASSERT_STREQ(text, "1,50");
  EXPECT_EQ(RowOf(ExampleRecord()), kExampleRow);
}

}  // namespace
}  // namespace kqvx::test

#include "log/measurement_row.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/date_time.h"

namespace kqvx::log {
namespace {

using link::TMeasurementRecord;

struct TRowColumn {
  std::string_view Name;
  double TMeasurementRecord::*Value;
};

// The value columns in file order; V02 is written twice, as files have always had it.
constexpr std::array<TRowColumn, 24> kValueColumns{{
    {"V01", &TMeasurementRecord::V01}, {"V02", &TMeasurementRecord::V02},
    {"V02", &TMeasurementRecord::V02}, {"V03", &TMeasurementRecord::V03},
    {"V12", &TMeasurementRecord::V12}, {"V23", &TMeasurementRecord::V23},
    {"V31", &TMeasurementRecord::V31}, {"VAN", &TMeasurementRecord::VAN},
    {"VAL", &TMeasurementRecord::VAL}, {"I01", &TMeasurementRecord::I01},
    {"I02", &TMeasurementRecord::I02}, {"I03", &TMeasurementRecord::I03},
    {"I0N", &TMeasurementRecord::I0N}, {"IAV", &TMeasurementRecord::IAV},
    {"PFT", &TMeasurementRecord::PFT}, {"FRQ", &TMeasurementRecord::FRQ},
    {"P0T", &TMeasurementRecord::P0T}, {"Q0T", &TMeasurementRecord::Q0T},
    {"S0T", &TMeasurementRecord::S0T}, {"IAE", &TMeasurementRecord::IAE},
    {"EAE", &TMeasurementRecord::EAE}, {"IRE", &TMeasurementRecord::IRE},
    {"ERE", &TMeasurementRecord::ERE}, {"AEN", &TMeasurementRecord::AEN},
}};

// Room for any number: a double in fixed notation has up to 309 digits, a
// sign, a point and the two decimals.
constexpr std::size_t kNumberRoom = 320;

// to_chars, never the locale: with a precision it gives the bytes of printf's
// "%.2f" in the "C" locale.
template <class Number, class... Format>
void AppendNumber(std::string& text, Number value, Format... format) {
  std::array<char, kNumberRoom> digits;
  char* const first = digits.data();
  char* const end = std::to_chars(first, first + digits.size(), value, format...).ptr;
  text.append(first, end);
}

// Values below this size in hundredths fit a 64-bit integer.
constexpr long double kExactHundredthsBelow = 9e18L;

// "%.2f": the value in hundredths, rounded half to even as printf rounds it.
// A long double holds the product of a double and 100 exactly, so the one
// rounding is that of printf; this is many times faster than to_chars, which
// serves the values that are no numbers or too large for the integer.
void AppendFixed2(std::string& text, double value) {
  const long double hundredths = static_cast<long double>(value) * 100;
  if constexpr (std::numeric_limits<long double>::digits >= 64) {
    if (std::fabs(hundredths) < kExactHundredthsBelow) {
      const auto whole = static_cast<std::uint64_t>(std::llrint(std::fabs(hundredths)));
      if (std::signbit(value)) {
        text += '-';  // also for values that round to zero, as printf writes them
      }
      AppendNumber(text, whole / 100);
      const auto cents = static_cast<char>(whole % 100);
      text += '.';
      text += static_cast<char>('0' + cents / 10);
      text += static_cast<char>('0' + cents % 10);
      return;
    }
  }
  AppendNumber(text, value, std::chars_format::fixed, 2);
}

}  // namespace

std::string UnitAndModulesLine(const link::TInstrumentInfo& info) {
  std::string line = "# Unit and modules\t" + info.MainUnitName;
  for (const std::string& name : info.ModuleName) {
    line += ' ';
    line += name;
  }
  return line + '\n';
}

std::string ColumnNamesLine() {
  std::string line = "# date time\tDevice";
  for (const TRowColumn& column : kValueColumns) {
    line += '\t';
    line += column.Name;
  }
  return line + "\tDI1\tDI2\n";
}

bool HasRow(const link::TMeasurementRecord& record) { return record.Time > kFirstRowTime; }

void AppendRow(std::string& text, const link::TMeasurementRecord& record) {
  text += RowDateTimeText(record.Time);
  text += '\t';
  AppendNumber(text, record.Device);
  for (const TRowColumn& column : kValueColumns) {
    text += '\t';
    AppendFixed2(text, record.*column.Value);
  }
  text += '\t';
  AppendNumber(text, record.DI1);
  text += '\t';
  AppendNumber(text, record.DI2);
  text += '\n';
}

std::string RowDateTimeText(double time) {
  constexpr std::string_view kMidnight = " 00:00:00";
  std::string text = platform::DateTime(time).Format("d-m-yy hh:nn:ss");
  if (text.ends_with(kMidnight)) {
    text.resize(text.size() - kMidnight.size());
  }
  return text;
}

}  // namespace kqvx::log

/*
 * Formats an instrument's clock reply block as a text of several lines: the time, then the
 * weekday, day, month name and year, then its four status bytes in binary. Each byte is fetched by
 * its data index through DataPos with the rtu flag.
 */
#include "window/clock_text.h"

#include <cstdio>

#include "link/num_text.h"
#include "platform/date_time.h"

namespace kqvx::window {
namespace {

constexpr int kStatusBytes = 4;
constexpr const char* kUnknownName = "--- ";

// Data bytes of the clock block.
enum : int { cbYear, cbMonth, cbDay, cbHour, cbMinute, cbSecond, cbWeekday, cbStatus1 };

std::string WeekdayName(unsigned weekday) {
  // The weekday is a zero-based index and the month a one-based one; out of range, both give "---
  // ".
  if (weekday >= platform::WeekdayNames.size()) {
    return kUnknownName;
  }
  return std::string(platform::WeekdayNames[weekday]) + " ";
}

std::string MonthName(unsigned month) {
  if (month < 1 || month > platform::MonthNames.size()) {
    return kUnknownName;
  }
  return std::string(platform::MonthNames[month - 1]) + " ";
}

}  // namespace

std::string TimeOfDayText(int hour, int minute, int second) {
  char text[40];
  // Each field is zero-padded to two digits: 7, 5, 3 gives "07:05:03".
  std::snprintf(text, sizeof text, "%2.2d:%2.2d:%2.2d", hour, minute, second);
  return text;
}

std::string ClockText(const link::TReplyBuffer& clockBlock, bool rtu) {
  const auto byte = [&](int k) { return clockBlock.At(link::DataPos(k, rtu)); };
  std::string text = TimeOfDayText(byte(cbHour), byte(cbMinute), byte(cbSecond)) + "\n";
  text += WeekdayName(byte(cbWeekday));
  text += std::to_string(byte(cbDay)) + ". ";
  text += MonthName(byte(cbMonth));
  // The year byte is added to InstrumentYearBase. The line ends in a blank and is followed by an
  // empty line.
  text += std::to_string(InstrumentYearBase + byte(cbYear)) + " \n\n";
  for (int i = 0; i < kStatusBytes; ++i) {
    text += (i == 0 ? "" : " ") + link::ByteToBin8(byte(cbStatus1 + i));
  }
  return text;
}

}  // namespace kqvx::window

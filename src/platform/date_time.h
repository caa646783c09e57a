#pragma once
// Local date-time as days since 30 December 1899 (the fraction is the time of
// day), with the few text patterns the program uses.

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace kqvx::platform {

// English names, whatever the locale: weekday 0 is Sunday; MonthNames[0] is January.
inline constexpr std::array<std::string_view, 7> WeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
inline constexpr std::array<std::string_view, 12> MonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

class DateTime {
public:
  constexpr DateTime() = default;
  constexpr explicit DateTime(double days) : days_(days) {}

  // Local date and time now (through the test seam when one is set).
  static DateTime Now();
  // From calendar parts; milliseconds 0-999.
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0, int millisecond = 0);

  constexpr double Days() const { return days_; }

  // Pattern letters: yyyy, yy, mm (month), m (month, no leading zero), dd, d,
  // hh, nn (minutes), ss, DDDD (English weekday name); every other character is
  // copied. Example: "yymmdd_hhnnss" -> "250131_140322".
  std::string Format(std::string_view pattern) const;

  friend constexpr bool operator==(DateTime, DateTime) = default;

private:
  double days_ = 0.0;
};

// Test seam: while set, DateTime::Now() returns what `source` returns.
// An empty function restores the real clock.
void SetNowSourceForTest(std::function<DateTime()> source);

}  // namespace kqvx::platform

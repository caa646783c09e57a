/*
 * Moves between day counts and calendar fields with std::chrono's civil calendar, shifting by the
 * Unix epoch offset both ways; Format decodes the fields once, then replaces tokens while scanning
 * the pattern.
 */
#include "platform/date_time.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <utility>

#include "platform/test_seam.h"

namespace kqvx::platform {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// From 30 December 1899 to 1 January 1970.
constexpr int kUnixEpochDays = 25'569;

TestSeam<DateTime>& NowSeam() {
  static TestSeam<DateTime> seam;
  return seam;
}

DateTime LocalNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  // localtime_r counts years from 1900 and months from 0, hence the shifts; nanoseconds are cut
  // down to whole milliseconds.
  return DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec,
                             static_cast<int>(now.tv_nsec / 1'000'000));
}

struct Fields {
  int year;
  unsigned month;
  unsigned day;
  unsigned weekday;  // 0 Sunday
  std::int64_t hour;
  std::int64_t minute;
  std::int64_t second;
};

// Rounds to the millisecond before splitting: a time stored as a fraction of a
// day is rarely exact, and 14:03:22 must not come out as 14:03:21.999.
Fields Decode(double days) {
  using namespace std::chrono;
  // Example: 25569.5 days is 2 209 204 800 000 ms; whole day 25569 less the offset is 1 January
  // 1970, and the 43 200 000 ms left give 12:00:00.
  const milliseconds total(std::llround(days * kMsPerDay));
  // floor rather than truncation, so a time before day 0 keeps a non-negative time of day: -0.25
  // days gives day -1 at 18:00.
  const auto dayNumber = floor<std::chrono::days>(total);
  const std::int64_t msOfDay = (total - dayNumber).count();
  const sys_days date{dayNumber - std::chrono::days(kUnixEpochDays)};
  const year_month_day ymd(date);
  return Fields{static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()),
                weekday(date).c_encoding(),
                msOfDay / 3'600'000,
                msOfDay / 60'000 % 60,
                msOfDay / 1'000 % 60};
}

// Zeros go only on the left, and a wider value is not cut: 7 at width 2 gives "07", 12345 at width
// 4 stays "12345".
std::string Padded(std::int64_t value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) {
    text.insert(0, width - text.size(), '0');
  }
  return text;
}

}  // namespace

DateTime DateTime::Now() { return NowSeam().Get(LocalNow); }

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
  using namespace std::chrono;
  const sys_days date{std::chrono::year(year) / month / day};
  const std::int64_t msOfDay =
      ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
  return DateTime(static_cast<double>(date.time_since_epoch().count() + kUnixEpochDays) +
                  static_cast<double>(msOfDay) / kMsPerDay);
}

std::string DateTime::Format(std::string_view pattern) const {
  const Fields f = Decode(days_);
  // Longer tokens first, so that "yyyy" is not read as "yy" twice.
  const std::array<std::pair<std::string_view, std::string>, 10> tokens = {{
      {"yyyy", Padded(f.year, 4)},
      {"yy", Padded(f.year % 100, 2)},
      {"mm", Padded(f.month, 2)},
      {"m", std::to_string(f.month)},
      {"dd", Padded(f.day, 2)},
      {"d", std::to_string(f.day)},
      {"hh", Padded(f.hour, 2)},
      {"nn", Padded(f.minute, 2)},
      {"ss", Padded(f.second, 2)},
      {"DDDD", std::string(WeekdayNames[f.weekday])},
  }};
  std::string text;
  // At each position the first token in the table that the rest of the pattern starts with wins;
  // matching is case-sensitive, so "DDDD" and "d" never swap letters.
  while (!pattern.empty()) {
    const auto token = std::find_if(tokens.begin(), tokens.end(),
                                    [&](const auto& t) { return pattern.starts_with(t.first); });
    if (token == tokens.end()) {
      // A character that begins no token, such as '-' or a lone 'y', is copied as it is: "d-m-yy"
      // at 25569.5 gives "1-1-70".
      text += pattern.front();
      pattern.remove_prefix(1);
    } else {
      text += token->second;
      pattern.remove_prefix(token->first.size());
    }
  }
  return text;
}

void SetNowSourceForTest(std::function<DateTime()> source) { NowSeam().Set(std::move(source)); }

}  // namespace kqvx::platform

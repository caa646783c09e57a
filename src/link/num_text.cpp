/*
 * Renders integers as fixed texts without locale. The three byte formats share one digit loop that
 * fills a zero-padded text from the right, and BytesToHex builds on the hexadecimal one.
 * SecondsToText breaks a duration into weeks, days, hours, minutes and seconds by integer
 * division.
 */
#include "link/num_text.h"

namespace kqvx::link {

namespace {

// Fills a text of zeros from the right, one digit per step, until b runs out.
std::string FixedDigits(std::uint8_t b, unsigned base, std::size_t width) {
  std::string text(width, '0');
  unsigned rest = b;
  // Stops as soon as rest reaches 0, so the leading zeros of the initial text remain: 10 in base
  // 10 with width 3 gives "010" after two steps.
  for (std::size_t pos = width; pos > 0 && rest != 0; --pos) {
    text[pos - 1] = HexDigits[rest % base];
    rest /= base;
  }
  return text;
}

constexpr std::int32_t SecondsPerMinute = 60;
constexpr std::int32_t SecondsPerHour = 3600;
constexpr std::int32_t SecondsPerDay = 86400;
constexpr std::int32_t SecondsPerWeek = 604800;

}  // namespace

std::string IntToText(std::int32_t value) { return std::to_string(value); }

std::string ByteToHex2(std::uint8_t b) { return FixedDigits(b, 16, 2); }

std::string ByteToBin8(std::uint8_t b) { return FixedDigits(b, 2, 8); }

std::string ByteToDec3(std::uint8_t b) { return FixedDigits(b, 10, 3); }

std::string SecondsToText(std::int32_t seconds) {
  if (seconds <= 0) {
    return "0s";
  }
  const std::int32_t weeks = seconds / SecondsPerWeek;
  // Each unit takes the remainder below the next larger unit: 90061 seconds give 1 day, 1 hour, 1
  // minute and 1 second, shown as "1d 1h".
  const std::int32_t days = seconds % SecondsPerWeek / SecondsPerDay;
  const std::int32_t hours = seconds % SecondsPerDay / SecondsPerHour;
  const std::int32_t minutes = seconds % SecondsPerHour / SecondsPerMinute;
  const std::int32_t rest = seconds % SecondsPerMinute;
  if (weeks > 0) {
    return IntToText(weeks) + "w " + IntToText(days) + "d " + IntToText(hours) + "h";
  }
  if (days > 0) {
    return IntToText(days) + "d " + IntToText(hours) + "h";
  }
  if (hours > 0) {
    return IntToText(hours) + "h " + IntToText(minutes) + "m";
  }
  return IntToText(minutes) + "m " + IntToText(rest) + "s";
}

std::string BytesToHex(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() * 3);
  for (const std::uint8_t b : bytes) {
    text += ByteToHex2(b);
    text += ' ';
  }
  return text;
}

}  // namespace kqvx::link

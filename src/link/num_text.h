#pragma once
// Integers as the fixed texts of the log lines, the identification texts, the
// module pages and the settings line. No locale, no floating point.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kqvx::link {

// Every digit of the byte helpers comes from this one table, so hexadecimal
// letters are always upper case.
inline constexpr std::string_view HexDigits = "0123456789ABCDEF";

// Decimal, with a leading '-' when negative; no leading zeros, no separators.
std::string IntToText(std::int32_t value);

// Fixed width with leading zeros: "0A", "00000101", "042".
std::string ByteToHex2(std::uint8_t b);
std::string ByteToBin8(std::uint8_t b);
std::string ByteToDec3(std::uint8_t b);

// A duration in its largest non-zero unit and the next one or two, truncated:
// "0m 1s", "1h 0m", "1d 1h", "1w 0d 0h"; "0s" for 0 and below.
std::string SecondsToText(std::int32_t seconds);

// Each byte as two hexadecimal digits followed by one blank: "01 AB ".
std::string BytesToHex(std::span<const std::uint8_t> bytes);

}  // namespace kqvx::link

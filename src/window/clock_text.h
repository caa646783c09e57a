#pragma once
// The clock-and-status text of a KQV3's clock block, and the time of day as the
// module pages write it.

#include <string>

#include "link/reply_buffer.h"

namespace kqvx::window {

// The instrument's clocks count the year from this one.
inline constexpr int InstrumentYearBase = 2000;

// "07:05:09": two digits at least for each field, as the bytes come.
std::string TimeOfDayText(int hour, int minute, int second);

// Data bytes 0 to 10 of the clock block (positions as received over RTU when
// `rtu`): the time, a line feed, the weekday and the date, two line feeds, the
// four status bytes in binary.
// "14:03:09\nTuesday 5. March 2026 \n\n00000001 00000000 11111111 10000000".
// A weekday from 7 up and a month outside 1 to 12 show "--- " for their name.
std::string ClockText(const link::TReplyBuffer& clockBlock, bool rtu);

}  // namespace kqvx::window

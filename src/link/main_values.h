#pragma once
// The 35 main values of a poll reply, decoded into a measurement record.

#include "link/measurement_record.h"
#include "link/reply_buffer.h"

namespace kqvx::link {

// Value i from the single at dataPos0 + 4i (DataPos(0, rtu) for a poll reply),
// rounded to four decimals and then scaled by RecordValueFactor(i). Writes only
// the 35 values of the record.
void DecodeMainValues(const TReplyBuffer& buffer, int dataPos0, TMeasurementRecord& record);

}  // namespace kqvx::link

#pragma once
// The measurements that the polling thread stores and the window reads:
// CurrentRecord, ModuleBlock and ClockBlock. Each is copied in and out under
// one short lock, so a reader on the GUI thread always gets one poll's data
// whole, however late it handles the event that announced it.

#include <cstdint>

#include "link/measurement_record.h"
#include "link/reply_buffer.h"

namespace kqvx::link {

// A copy of the latest record.
TMeasurementRecord CurrentRecord();
// The polling thread: the 35 values of `values` into CurrentRecord; the
// window's own fields stay.
void SetMainValues(const TMeasurementRecord& values);
// The window: Time and Device of CurrentRecord; returns the record as it then stands.
TMeasurementRecord StampCurrentRecord(double time, std::int32_t device);
// The window: the pulse counters of the KQV1 internal module.
void SetPulseCounters(std::int32_t di1, std::int32_t di2);

// The module and clock replies of one poll, positions as received.
struct TModuleBlocks {
  TReplyBuffer ModuleBlock;  // KQV3 modules (1286) or KQV1 internal I/O (286)
  TReplyBuffer ClockBlock;   // KQV3 clock and status (496): positions 1 to ClockBlockLength
};

// A copy of both blocks, taken together.
TModuleBlocks ModuleBlocks();
// The polling thread, KQV1 or unidentified: the internal I/O reply, whole.
void SetModuleBlock(const TReplyBuffer& moduleReply);
// The polling thread, KQV3: the module reply whole and the first ClockBlockLength
// bytes of the clock reply, in one step.
void SetKqv3Blocks(const TReplyBuffer& moduleReply, const TReplyBuffer& clockReply);

}  // namespace kqvx::link

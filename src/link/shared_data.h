#pragma once
// The measurements that the polling thread stores and the window reads:
// CurrentRecord, ModuleBlock and ClockBlock. Each is copied in and out under
// one short lock, so a reader on the GUI thread always gets one poll's data
// whole, however late it handles the event that announced it. The main values
// wait in a short queue until the refresh of their own poll takes them: the GUI
// thread falls behind by a poll or two after a run of link errors (it sleeps
// 100 ms on each), and a refresh that read whatever poll came last would show
// and log a later poll's values twice, or a real poll's values never.

#include <cstdint>

#include "link/measurement_record.h"
#include "link/reply_buffer.h"

namespace kqvx::link {

// A copy of the record as the window last took it.
TMeasurementRecord CurrentRecord();
// The polling thread: the 35 values of `values` (one poll's), queued for the
// refresh that the poll's evValuesReady leads to. The oldest give way when the
// window has not taken them for MaxAnnouncedPolls polls.
void AnnounceMainValues(const TMeasurementRecord& values);
inline constexpr int MaxAnnouncedPolls = 16;
// The window, at each evValuesReady: the values of the oldest poll not yet
// taken into CurrentRecord (with none waiting, the values stay as they are; the
// window's own fields stay always), then Time and Device; returns the record
// as it then stands.
TMeasurementRecord TakeAnnouncedRecord(double time, std::int32_t device);
// Tests: no values waiting and a record of zeros.
void ForgetMainValuesForTest();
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

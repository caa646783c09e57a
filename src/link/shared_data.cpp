/*
 * Keeps the window's record, a queue of announced main values and the module blocks in file-scope
 * variables behind one mutex, and every function copies them in or out under it.
 * AnnounceMainValues appends one poll's values to a ring of MaxAnnouncedPolls slots, and
 * TakeAnnouncedRecord later moves the oldest into the record before stamping Time and Device.
 */
#include "link/shared_data.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>

namespace kqvx::link {
namespace {

// The values of the polls not yet taken, oldest first, in a ring: no memory
// is allocated per poll.
struct AnnouncedPolls {
  std::array<TMeasurementRecord, MaxAnnouncedPolls> values;
  std::size_t oldest = 0;
  std::size_t count = 0;
};

std::mutex dataLock;
TMeasurementRecord record;  // guarded by dataLock
AnnouncedPolls announced;   // guarded by dataLock
TModuleBlocks blocks;       // guarded by dataLock

}  // namespace

TMeasurementRecord CurrentRecord() {
  std::lock_guard guard(dataLock);
  return record;
}

void AnnounceMainValues(const TMeasurementRecord& values) {
  std::lock_guard guard(dataLock);
  // When full, the oldest slot is freed first: with oldest 5 and count 16, oldest becomes 6 and
  // count 15, and the new values then land at (6 + 15) % 16 = 5, the slot just freed.
  if (announced.count == MaxAnnouncedPolls) {
    announced.oldest = (announced.oldest + 1) % MaxAnnouncedPolls;
    --announced.count;
  }
  announced.values[(announced.oldest + announced.count) % MaxAnnouncedPolls] = values;
  ++announced.count;
}

TMeasurementRecord TakeAnnouncedRecord(double time, std::int32_t device) {
  std::lock_guard guard(dataLock);
  if (announced.count > 0) {
    const TMeasurementRecord& values = announced.values[announced.oldest];
    // Only indices below MainValueCount are copied, so the rest of the record keeps what the
    // window put there.
    for (int i = 0; i < MainValueCount; ++i) {
      RecordValue(record, i) = RecordValue(values, i);
    }
    announced.oldest = (announced.oldest + 1) % MaxAnnouncedPolls;
    --announced.count;
  }
  record.Time = time;
  record.Device = device;
  return record;
}

void ForgetMainValuesForTest() {
  std::lock_guard guard(dataLock);
  record = {};
  announced = {};
}

void SetPulseCounters(std::int32_t di1, std::int32_t di2) {
  std::lock_guard guard(dataLock);
  record.DI1 = di1;
  record.DI2 = di2;
}

TModuleBlocks ModuleBlocks() {
  std::lock_guard guard(dataLock);
  return blocks;
}

void SetModuleBlock(const TReplyBuffer& moduleReply) {
  std::lock_guard guard(dataLock);
  blocks.ModuleBlock = moduleReply;
}

void SetKqv3Blocks(const TReplyBuffer& moduleReply, const TReplyBuffer& clockReply) {
  std::lock_guard guard(dataLock);
  blocks.ModuleBlock = moduleReply;
  // Only the first ClockBlockLength bytes are copied; the rest of ClockBlock keeps what it held.
  std::copy_n(clockReply.Bytes.begin(), ClockBlockLength, blocks.ClockBlock.Bytes.begin());
}

}  // namespace kqvx::link

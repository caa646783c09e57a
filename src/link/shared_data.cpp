#include "link/shared_data.h"

#include <algorithm>
#include <mutex>

namespace kqvx::link {
namespace {

std::mutex dataLock;
TMeasurementRecord record;  // guarded by dataLock
TModuleBlocks blocks;       // guarded by dataLock

}  // namespace

TMeasurementRecord CurrentRecord() {
  std::lock_guard guard(dataLock);
  return record;
}

void SetMainValues(const TMeasurementRecord& values) {
  std::lock_guard guard(dataLock);
  for (int i = 0; i < MainValueCount; ++i) {
    RecordValue(record, i) = RecordValue(values, i);
  }
}

TMeasurementRecord StampCurrentRecord(double time, std::int32_t device) {
  std::lock_guard guard(dataLock);
  record.Time = time;
  record.Device = device;
  return record;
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
  std::copy_n(clockReply.Bytes.begin(), ClockBlockLength, blocks.ClockBlock.Bytes.begin());
}

}  // namespace kqvx::link

/*
 * Shifts the graph's history by one record and stores the new one at the front.
 */
#include "window/history.h"

#include <algorithm>

namespace kqvx::window {

static_assert(HistoryLength <= link::RecordBufferCapacity);

void PushHistory(link::TRecordBuffer& history, const link::TMeasurementRecord& record) {
  auto& records = history.Records;
  // A backward copy, since the two ranges overlap.
  std::copy_backward(records.begin(), records.begin() + (HistoryLength - 1),
                     records.begin() + HistoryLength);
  records[0] = record;
}

}  // namespace kqvx::window

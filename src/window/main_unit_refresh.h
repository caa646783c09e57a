#pragma once
// What a refresh of the main values decides and changes apart from its texts:
// the stamp of the current record, the zero rule and what follows from it.

#include <cstdint>

#include "link/measurement_record.h"
#include "platform/date_time.h"

namespace kqvx::window {

// The record's Time and Device, as the refresh stamps them.
void StampRecord(link::TMeasurementRecord& record, platform::DateTime now,
                 std::uint8_t deviceAddress);

// The zero rule: frequency, imported active energy, mean line voltage and mean
// current, added in this order, come to at least 1 in magnitude.
bool ValuesAreReal(const link::TMeasurementRecord& record);

// What a refresh does once its texts are written, in this order.
struct TRefreshDecision {
  // The zero rule passed: the steps below follow and CommErrorCount becomes 0.
  // Otherwise the status bar shows TooManyZerosText and the count stays.
  bool ValuesReal = false;
  bool TakeSample = false;
  // Log CommunicationRestoredText.
  bool LogRestored = false;
  // PushHistory with the stamped record, then DrawGraph.
  bool PushHistory = false;
};

TRefreshDecision DecideRefresh(const link::TMeasurementRecord& record, std::int32_t commErrorCount,
                               std::int32_t savePeriodS);

// L_freq's Tag after a double-click: 1 shows the sample time at each refresh.
int SampleTimeTagAfterDoubleClick(int tag);

}  // namespace kqvx::window

#include "window/main_unit_refresh.h"

#include <cmath>

namespace kqvx::window {

void StampRecord(link::TMeasurementRecord& record, platform::DateTime now,
                 std::uint8_t deviceAddress) {
  record.Time = now.Days();
  record.Device = deviceAddress;
}

// "Truncates to a non-zero integer" without converting: the sum of energies
// can lie far beyond any integer type.
bool ValuesAreReal(const link::TMeasurementRecord& record) {
  const double sum = ((record.FRQ + record.IAE) + record.VAL) + record.IAV;
  return std::fabs(sum) >= 1.0;
}

TRefreshDecision DecideRefresh(const link::TMeasurementRecord& record, std::int32_t commErrorCount,
                               std::int32_t savePeriodS) {
  TRefreshDecision decision;
  decision.ValuesReal = ValuesAreReal(record);
  if (decision.ValuesReal) {
    decision.TakeSample = savePeriodS >= 0;
    // From the third counted error on, an error line has been logged.
    decision.LogRestored = commErrorCount > 2;
  }
  // Zero values enter the history only while no error has been counted.
  decision.PushHistory = decision.ValuesReal || commErrorCount == 0;
  return decision;
}

int SampleTimeTagAfterDoubleClick(int tag) { return tag == 0 ? 1 : 0; }

}  // namespace kqvx::window

#pragma once
// The graph's history: the newest record at index 0, then older ones up to
// index HistoryLength - 1. The buffer's last two records are never used.

#include "link/measurement_record.h"

namespace kqvx::window {

inline constexpr int HistoryLength = 3601;

// Moves records 0 to HistoryLength - 2 up by one as one block (the oldest
// drops out) and copies `record` whole into index 0. No allocation.
void PushHistory(link::TRecordBuffer& history, const link::TMeasurementRecord& record);

}  // namespace kqvx::window

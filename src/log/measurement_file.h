#pragma once
// Appending one batch of snapshots to the day's measurement file.

#include <span>
#include <string>

#include "link/measurement_record.h"

namespace kqvx::log {

// Appends the rows of `records` (those that have one) to `fileName`; a file
// that does not exist yet is created with the two header lines first, the
// first of them `unitAndModulesLine`. Returns "" or the text for the user: the
// operation, the system's text, a line break and the file name.
//
// Only whole rows reach the file: a write that fails cuts the file back to the
// end of the last whole line, and a file that does not end in a line end (cut
// by a crash) gets one before new rows.
std::string WriteMeasurementFile(const std::string& fileName,
                                 std::span<const link::TMeasurementRecord> records,
                                 const std::string& unitAndModulesLine);

}  // namespace kqvx::log

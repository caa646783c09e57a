#pragma once
// The text of the measurement file: its two header lines and one row per
// snapshot. The bytes never depend on the locale: '.' is always the decimal
// separator, whatever LC_NUMERIC the toolkit has set.

#include <string>

#include "link/instrument_info.h"
#include "link/measurement_record.h"

namespace kqvx::log {

// Snapshots at or before this time (days), and those whose time is not a
// number, were never filled and give no row.
inline constexpr double kFirstRowTime = 10.0;

// "# Unit and modules\t" and the main unit's and the four module names, each
// name after one blank (also the empty ones), with the line end.
std::string UnitAndModulesLine(const link::TInstrumentInfo& info);
// "# date time\tDevice\t" and the 26 column names, with the line end.
std::string ColumnNamesLine();

// True when the snapshot gives a row.
bool HasRow(const link::TMeasurementRecord& record);
// Appends the snapshot's row, with its line end, to `text`: the date-time, the
// snapshot's device address, 24 values with two decimals (V02 twice) and the
// two pulse counters, separated by tabs.
void AppendRow(std::string& text, const link::TMeasurementRecord& record);
// "d-m-yy hh:nn:ss", or "d-m-yy" alone at midnight.
std::string RowDateTimeText(double time);

}  // namespace kqvx::log

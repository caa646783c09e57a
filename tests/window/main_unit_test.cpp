/*
 * Checks the main window's display helpers without a window. It covers the label texts and title
 * built from a measurement record, the status-line texts, and the refresh rules. Those rules take
 * a record, an error count and a save period and decide what a refresh does. MainUnitTexts also
 * writes the global EngineeringFormat, so that test sets it before each call to isolate the call's
 * own effect. The last test pushes records into a link::TRecordBuffer, then checks the
 * newest-first order and that slots past HistoryLength are left alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "link/measurement_record.h"
#include "platform/date_time.h"
#include "window/eng_format.h"
#include "window/history.h"
#include "window/main_labels.h"
#include "window/main_unit_refresh.h"
#include "window/main_unit_texts.h"

namespace kqvx::window {
namespace {

using link::TMeasurementRecord;

// Gives the position of the label named `name` in MainLabels; the tests use it to index the Labels
// of MainUnitTexts, reading those entries in MainLabels' order.
std::size_t LabelIndex(std::string_view name) {
  const auto label = std::find_if(MainLabels.begin(), MainLabels.end(),
                                  [&](const TMainLabel& l) { return l.Name == name; });
  return static_cast<std::size_t>(label - MainLabels.begin());
}

// Compares every pair i < j once: two labels sharing a Field would show the same value twice, and
// the failure message names the first of the pair.
TEST(MainLabels, EachShowsItsOwnValue) {
  for (std::size_t i = 0; i < MainLabels.size(); ++i) {
    for (std::size_t j = i + 1; j < MainLabels.size(); ++j) {
      EXPECT_NE(MainLabels[i].Field, MainLabels[j].Field) << MainLabels[i].Name;
    }
  }
}

TEST(MainUnitTexts, LabelTexts) {
  struct Case {
    std::string_view label;
    // A pointer to member, so one table can set whichever double of the record a label shows.
    double TMeasurementRecord::*field;
    double value;
    std::string_view text;
  };
  // The cases show the unit scaling: 0.5 A becomes 500.00 mA, and 1500 W becomes 1.50 KW with its
  // sign kept. 12345678 Wh becomes 12.35 MWh, since 12345678 / 1e6 = 12.345678, rounded to two
  // places. Power factors have three decimals and no unit.
  const Case cases[] = {
      {"L_freq", &TMeasurementRecord::FRQ, 50.01, "  50.01 Hz"},
      {"L_v01", &TMeasurementRecord::V01, 230.4, " 230.40 V"},
      {"L_a01", &TMeasurementRecord::I01, 5.5, "   5.50  A"},
      {"L_a01", &TMeasurementRecord::I01, 0.5, " 500.00 mA"},
      {"L_p01", &TMeasurementRecord::P01, 1500, "   1.50 KW"},
      {"L_p01", &TMeasurementRecord::P01, -1500, "  -1.50 KW"},
      {"L_IAE", &TMeasurementRecord::IAE, 12345678, "  12.35 MWh"},
      {"L_IRE", &TMeasurementRecord::IRE, 2000, "   2.00 Kvarh"},
      {"L_pf01", &TMeasurementRecord::PF01, 0.95, " 0.950"},
      {"L_pf01", &TMeasurementRecord::PF01, -0.5, "-0.500"},
      {"L_pf0T", &TMeasurementRecord::PFT, 1, " 1.000"},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, so only the one field set differs from the defaults.
    TMeasurementRecord record;
    record.*c.field = c.value;
    EXPECT_EQ(MainUnitTexts(record, false).Labels[LabelIndex(c.label)], c.text) << c.label;
  }
}

TEST(MainUnitTexts, TitleAndTheFormatLeftForTheGraph) {
  TMeasurementRecord record;
  record.IAV = 5.5;
  record.P0T = 1500;
  record.PFT = 0.95;
  // Set before the call, so the "%9.3f" found afterwards can only come from MainUnitTexts itself.
  EngineeringFormat = "%7.2f";
  EXPECT_EQ(MainUnitTexts(record, false).Title, "5.50 A  1.50KW   0.95");
  EXPECT_EQ(EngineeringFormat.Text(), "%9.3f");
  EngineeringFormat = "%7.2f";
  // When disconnected, the title is a fixed text, yet the labels are still formatted and the
  // format is left for the graph in the same way.
  const TMainUnitTexts disconnected = MainUnitTexts(record, true);
  EXPECT_EQ(disconnected.Title, "KQVx Logger - disconnected");
  EXPECT_EQ(disconnected.Labels[LabelIndex("L_a0A")], "   5.50  A");
  EXPECT_EQ(EngineeringFormat.Text(), "%9.3f");
}

TEST(MainUnitTexts, StatusTexts) {
  // A Tuesday.
  const auto now = platform::DateTime::FromParts(2025, 1, 7, 9, 3, 22);
  // The sample time is printed in full even past 32 bits (123456789012), and a negative row count
  // is printed as it is.
  EXPECT_EQ(SampleTimeText(850, 12, now), " Sample time: 850   Data rows: 12  09:03:22");
  EXPECT_EQ(SampleTimeText(123456789012, -1, now),
            " Sample time: 123456789012   Data rows: -1  09:03:22");
  EXPECT_EQ(TooManyZerosText(now), " Tuesday 09:03:22 Too many Zeros...");
}

TEST(MainUnitRefresh, StampWidensTheAddress) {
  TMeasurementRecord record;
  const auto now = platform::DateTime::FromParts(2025, 1, 7, 9, 3, 22);
  // Time takes the date's day count, and Device keeps the address 247 unchanged.
  StampRecord(record, now, 247);
  EXPECT_EQ(record.Time, now.Days());
  EXPECT_EQ(record.Device, 247);
}

TEST(MainUnitRefresh, ZeroRule) {
  struct Case {
    double frq, iae, val, iav;
    bool real;
  };
  // The cases bracket a threshold: 0.999 alone is not real, but 0.5 + 0.5 is. -1 is real, so a
  // negative reading still counts. Values far past any integer range also still count as real.
  const Case cases[] = {
      {0, 0, 0, 0, false},
      {0.4, 0, 0, 0, false},
      {0.999, 0, 0, 0, false},
      {0, 2000, 0, 0, true},
      {0.5, 0, 0, 0.5, true},
      {0, 0, 0, -1, true},
      // Far beyond any integer type.
      {0, 3e9, 0, 0, true},
      {0, 1e300, 0, 0, true},
      // Undecodable readings.
      {-1e-20, -1e-17, -1e-20, -1e-20, false},
      // Added in this order: 1e16 + 1 is 1e16 in double precision.
      {1e16, 1, -1e16, 0, false},
  };
  for (const Case& c : cases) {
    TMeasurementRecord record;
    record.FRQ = c.frq;
    record.IAE = c.iae;
    record.VAL = c.val;
    record.IAV = c.iav;
    EXPECT_EQ(ValuesAreReal(record), c.real)
        << c.frq << ' ' << c.iae << ' ' << c.val << ' ' << c.iav;
  }
}

TEST(MainUnitRefresh, Decisions) {
  TMeasurementRecord real;
  real.FRQ = 50;
  const TMeasurementRecord zero;
  struct Case {
    const TMeasurementRecord* record;
    std::int32_t errors;
    std::int32_t savePeriodS;
    TRefreshDecision decision;
  };
  // Read across the table. A real record is marked real and pushed to history in every case. It is
  // sampled unless the save period is negative (0 still samples), and its log is restored from
  // three errors on. A zero record is never sampled or restored, and reaches history only with no
  // errors.
  const Case cases[] = {
      {&real, 0, 10, {true, true, false, true}},    {&real, 2, 10, {true, true, false, true}},
      {&real, 3, 10, {true, true, true, true}},     {&real, 10, 0, {true, true, true, true}},
      {&real, 0, -1, {true, false, false, true}},   {&zero, 0, 10, {false, false, false, true}},
      {&zero, 1, 10, {false, false, false, false}}, {&zero, 5, 10, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    const TRefreshDecision d = DecideRefresh(*c.record, c.errors, c.savePeriodS);
    SCOPED_TRACE(testing::Message() << "errors " << c.errors << ", period " << c.savePeriodS);
    EXPECT_EQ(d.ValuesReal, c.decision.ValuesReal);
    EXPECT_EQ(d.TakeSample, c.decision.TakeSample);
    EXPECT_EQ(d.LogRestored, c.decision.LogRestored);
    EXPECT_EQ(d.PushHistory, c.decision.PushHistory);
  }
}

TEST(MainUnitRefresh, DoubleClickSwitchesTheSampleTime) {
  // Tag 0 switches to 1; any other tag, such as 1 or 7, goes back to 0.
  EXPECT_EQ(SampleTimeTagAfterDoubleClick(0), 1);
  EXPECT_EQ(SampleTimeTagAfterDoubleClick(1), 0);
  EXPECT_EQ(SampleTimeTagAfterDoubleClick(7), 0);
}

TEST(History, KeepsTheNewestRecordsFirst) {
  auto history = std::make_unique<link::TRecordBuffer>();
  // The last two records are never written.
  history->Records[3601].Device = -1;
  history->Records[3602].Device = -2;
  // Device, Time and DI2 all carry n, so the checks show that the whole record moves, not just one
  // field.
  const auto push = [&](int n) {
    TMeasurementRecord record;
    record.Device = n;
    record.Time = n;
    record.DI2 = n;
    PushHistory(*history, record);
  };
  for (int n = 1; n <= HistoryLength; ++n) {
    push(n);
  }
  for (int i = 0; i < HistoryLength; ++i) {
    const TMeasurementRecord& record = history->Records[static_cast<std::size_t>(i)];
    ASSERT_EQ(record.Device, HistoryLength - i) << i;
    ASSERT_EQ(record.Time, HistoryLength - i) << i;
    ASSERT_EQ(record.DI2, HistoryLength - i) << i;
  }
  // One more push drops the oldest record: record 1 falls out and the last kept slot holds 2,
  // while the markers past HistoryLength stay untouched.
  push(HistoryLength + 1);
  EXPECT_EQ(history->Records[0].Device, HistoryLength + 1);
  EXPECT_EQ(history->Records[HistoryLength - 1].Device, 2);
  EXPECT_EQ(history->Records[3601].Device, -1);
  EXPECT_EQ(history->Records[3602].Device, -2);
}

}  // namespace
}  // namespace kqvx::window

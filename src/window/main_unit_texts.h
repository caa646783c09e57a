#pragma once
// The texts a refresh of the main values writes: the 35 labels, the application
// title and the two status-bar texts.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "link/measurement_record.h"
#include "platform/date_time.h"
#include "window/main_labels.h"

namespace kqvx::window {

inline constexpr std::string_view DisconnectedTitle = "KQVx Logger - disconnected";
inline constexpr std::string_view CommunicationRestoredText = "Communication restored";

struct TMainUnitTexts {
  std::array<std::string, MainLabelCount> Labels;  // in the order of MainLabels
  std::string Title;                               // the application title
};

// The label texts in table order, then the application title: DisconnectedTitle
// while the window is in its disconnected state, else the live current, power
// and power factor. Switches EngineeringFormat group by group and leaves it at
// DefaultEngineeringFormat, in which the graph then writes its texts.
TMainUnitTexts MainUnitTexts(const link::TMeasurementRecord& record, bool disconnected);

// " Sample time: 850   Data rows: 12  14:03:22"
std::string SampleTimeText(std::int64_t elapsedMs, std::int32_t sampleCount,
                           platform::DateTime now);

// " Tuesday 14:03:22 Too many Zeros..."
std::string TooManyZerosText(platform::DateTime now);

}  // namespace kqvx::window

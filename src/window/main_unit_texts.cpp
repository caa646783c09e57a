/*
 * Turns a measurement record into the main page's texts. Each label is formatted through its
 * MainLabels entry, then the title is built. Along the way this writes the shared
 * EngineeringFormat, switching it per group and then to the title format, and resets it to the
 * default at the end.
 */
#include "window/main_unit_texts.h"

#include "window/eng_format.h"
#include "window/float_format.h"

namespace kqvx::window {

namespace {

constexpr std::string_view TitleFormat = "%.2f";
constexpr std::string_view TitlePowerFactorFormat = "%5.2f";

std::string LabelText(const TMainLabel& label, double value) {
  if (!label.Prefixed) {
    return FormatFloat(label.Format, value);
  }
  // Set once per group, as the labels of a group follow each other.
  if (EngineeringFormat.Text() != label.Format) {
    EngineeringFormat = label.Format;
  }
  std::string text = FormatEngineering(value);
  text += label.Unit;
  return text;
}

// Current and power share one "%.2f" engineering format, while the power factor is plain
// fixed-point, so it carries no prefix.
std::string LiveTitle(const link::TMeasurementRecord& record) {
  EngineeringFormat = TitleFormat;
  std::string title = FormatEngineering(record.IAV);
  title += "A  ";
  title += FormatEngineering(record.P0T);
  title += "W  ";
  title += FormatFloat(TitlePowerFactorFormat, record.PFT);
  return title;
}

}  // namespace

TMainUnitTexts MainUnitTexts(const link::TMeasurementRecord& record, bool disconnected) {
  TMainUnitTexts texts;
  for (std::size_t i = 0; i < MainLabels.size(); ++i) {
    texts.Labels[i] = LabelText(MainLabels[i], record.*MainLabels[i].Field);
  }
  texts.Title = disconnected ? std::string(DisconnectedTitle) : LiveTitle(record);
  // Runs on both title paths. The disconnected path skips LiveTitle and would otherwise leave the
  // last group's format in place.
  EngineeringFormat = DefaultEngineeringFormat;
  return texts;
}

std::string SampleTimeText(std::int64_t elapsedMs, std::int32_t sampleCount,
                           platform::DateTime now) {
  return " Sample time: " + std::to_string(elapsedMs) +
         "   Data rows: " + std::to_string(sampleCount) + now.Format("  hh:nn:ss");
}

std::string TooManyZerosText(platform::DateTime now) {
  return now.Format(" DDDD hh:nn:ss") + " Too many Zeros...";
}

}  // namespace kqvx::window

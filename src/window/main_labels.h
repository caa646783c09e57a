#pragma once
// The 35 value labels of the main-unit page, in the order a refresh writes them.

#include <array>
#include <string_view>

#include "link/measurement_record.h"

namespace kqvx::window {

struct TMainLabel {
  std::string_view Name;  // the label's component name
  double link::TMeasurementRecord::*Field;
  // With a prefix: FormatEngineering under this format, then Unit. Without:
  // the number alone in this format.
  std::string_view Format;
  bool Prefixed;
  std::string_view Unit;
};

inline constexpr int MainLabelCount = 35;

namespace main_label_formats {
// The prefix follows the number directly.
inline constexpr std::string_view Tight = "%7.2f";
// A blank between number and prefix.
inline constexpr std::string_view Spaced = "%7.2f ";
inline constexpr std::string_view PowerFactor = "%6.3f";
}  // namespace main_label_formats

inline constexpr std::array<TMainLabel, MainLabelCount> MainLabels = [] {
  using R = link::TMeasurementRecord;
  using namespace main_label_formats;
  // One label a line.
  // clang-format off
  return std::array<TMainLabel, MainLabelCount>{{
      {"L_freq", &R::FRQ, Tight, true, "Hz"},
      {"L_v01", &R::V01, Tight, true, "V"},
      {"L_v02", &R::V02, Tight, true, "V"},
      {"L_v03", &R::V03, Tight, true, "V"},
      {"L_v12", &R::V12, Tight, true, "V"},
      {"L_v23", &R::V23, Tight, true, "V"},
      {"L_v31", &R::V31, Tight, true, "V"},
      {"L_v0A", &R::VAN, Tight, true, "V"},
      {"L_v0P", &R::VAL, Tight, true, "V"},
      {"L_a01", &R::I01, Spaced, true, "A"},
      {"L_a02", &R::I02, Spaced, true, "A"},
      {"L_a03", &R::I03, Spaced, true, "A"},
      {"L_a0N", &R::I0N, Spaced, true, "A"},
      {"L_a0A", &R::IAV, Spaced, true, "A"},
      {"L_p01", &R::P01, Spaced, true, "W"},
      {"L_p02", &R::P02, Spaced, true, "W"},
      {"L_p03", &R::P03, Spaced, true, "W"},
      {"L_p0T", &R::P0T, Spaced, true, "W"},
      {"L_q01", &R::Q01, Spaced, true, "var"},
      {"L_q02", &R::Q02, Spaced, true, "var"},
      {"L_q03", &R::Q03, Spaced, true, "var"},
      {"L_q0T", &R::Q0T, Spaced, true, "var"},
      {"L_s01", &R::S01, Spaced, true, "VA"},
      {"L_s02", &R::S02, Spaced, true, "VA"},
      {"L_s03", &R::S03, Spaced, true, "VA"},
      {"L_s0T", &R::S0T, Spaced, true, "VA"},
      {"L_IAE", &R::IAE, Spaced, true, "Wh"},
      {"L_EAE", &R::EAE, Spaced, true, "Wh"},
      {"L_IRE", &R::IRE, Spaced, true, "varh"},
      {"L_ERE", &R::ERE, Spaced, true, "varh"},
      {"L_AEN", &R::AEN, Spaced, true, "VAh"},
      {"L_pf01", &R::PF01, PowerFactor, false, ""},
      {"L_pf02", &R::PF02, PowerFactor, false, ""},
      {"L_pf03", &R::PF03, PowerFactor, false, ""},
      {"L_pf0T", &R::PFT, PowerFactor, false, ""},
  }};
  // clang-format on
}();

}  // namespace kqvx::window

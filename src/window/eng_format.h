#pragma once
// Values with an engineering prefix: 1500 reads "1.50K", 0.5 reads "500.00m".
// The number format is a setting that callers switch per group of values.

#include <cstddef>
#include <string>
#include <string_view>

#include "window/float_format.h"

namespace kqvx::window {

// The number format of FormatEngineering, such as "%9.3f" or "%7.2f ".
class TEngineeringFormat {
 public:
  static constexpr std::size_t MaxLength = 32;

  // A longer text keeps its first MaxLength characters.
  explicit TEngineeringFormat(std::string_view text) : format_(text.substr(0, MaxLength)) {}
  TEngineeringFormat& operator=(std::string_view text);

  std::string_view Text() const { return format_.Text(); }
  const TFloatFormat& Format() const { return format_; }

 private:
  TFloatFormat format_;
};

// GUI thread only: set it and call FormatEngineering in one go.
extern TEngineeringFormat EngineeringFormat;

// The format at program start, and the one the graph's texts are written in.
inline constexpr std::string_view DefaultEngineeringFormat = "%9.3f";

// Sets EngineeringFormat to DefaultEngineeringFormat.
void InitEngineeringFormats();

// The value scaled by a power of 1000, formatted with EngineeringFormat, and
// directly after it one prefix: "Y" to "K", " " for none, "m", the micro sign
// (UTF-8 C2 B5) to "y". Never fails: NaN keeps " ", infinity takes "Y".
std::string FormatEngineering(double value);

}  // namespace kqvx::window

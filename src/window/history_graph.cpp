/*
 * Paints the history graph into a cairo surface through TPixelCanvas. The mode picks one or two
 * quantities. Scan finds each quantity's range over the records that fit the width, and DrawTrace
 * draws its line from the right edge leftwards. A cursor line with value markers follows the mouse
 * column. The result carries the range and cursor texts for the caller's labels; when the surface
 * is too wide, only the background is drawn.
 */
#include "window/history_graph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "link/num_text.h"
#include "platform/date_time.h"
#include "window/eng_format.h"
#include "window/history.h"

namespace kqvx::window {

namespace {

using link::TMeasurementRecord;

// From this width on the graph draws no history.
constexpr int TooWide = HistoryLength - 1;

// Field picks the record's value through a member pointer; Trace colours its line and Marker its
// box on the cursor.
struct TQuantity {
  double TMeasurementRecord::*Field;
  std::string_view Unit;
  // Added to the range, so that the scale stays finite when all values are equal.
  double Spread;
  TRgb Trace;
  TRgb Marker;
};

constexpr TRgb Silver{192, 192, 192};
constexpr TRgb ValueColor{64, 0, 128};
constexpr TRgb Blue{0, 0, 255};

// In the order of their texts; the traces are drawn last to first, so that
// the active power lies over the apparent power.
constexpr std::array<TQuantity, 2> PowerQuantities{{
    {&TMeasurementRecord::P0T, "W", 1e-5, {0, 128, 0}, {0, 255, 0}},
    {&TMeasurementRecord::S0T, "VA", 1e-5, {0, 128, 128}, {0, 255, 255}},
}};
constexpr TQuantity MeanVoltage{&TMeasurementRecord::VAN, "V", 0.001, ValueColor, Blue};
constexpr TQuantity MeanCurrent{&TMeasurementRecord::IAV, "A", 0.001, ValueColor, Blue};

// The mean modes draw one quantity; the power mode draws both power quantities.
std::span<const TQuantity> QuantitiesOf(TGraphMode mode) {
  switch (mode) {
    case TGraphMode::MeanVoltage:
      return {&MeanVoltage, 1};
    case TGraphMode::MeanCurrent:
      return {&MeanCurrent, 1};
    case TGraphMode::Power:
      break;
  }
  return PowerQuantities;
}

struct TScale {
  // The first counted value replaces these start bounds; when no record counts, they stay, and the
  // texts show them.
  double Minimum = 1e24;
  double Maximum = -1e24;
  double K = 0;
  int Height = 0;

  // The row of value v before the trace's shift by one; Round halves to even.
  double Row(double v) const { return std::nearbyint(Height - (v - Minimum) * K); }
};

// Only records with a positive active power count, in every mode: unfilled
// records are all zero.
TScale Scan(const link::TRecordBuffer& history, const TQuantity& quantity, int width, int height) {
  TScale scale;
  scale.Height = height;
  // Covers width + 1 records, 0 through width.
  for (int i = 0; i <= width; ++i) {
    const TMeasurementRecord& record = history.Records[static_cast<std::size_t>(i)];
    if (record.P0T > 0) {
      const double value = record.*quantity.Field;
      scale.Maximum = std::max(scale.Maximum, value);
      scale.Minimum = std::min(scale.Minimum, value);
    }
  }
  // Height 100, range 0 to 10 and spread 0.001 give K of about 9.799. Row(10) is then 2 and Row(0)
  // is 100, which become rows 1 and 99 after the shift, inside the canvas.
  scale.K = (height - 2) / (scale.Maximum - scale.Minimum + quantity.Spread);
  return scale;
}

std::string ValueText(double value, const TQuantity& quantity) {
  std::string text = FormatEngineering(value);
  text += quantity.Unit;
  return text;
}

// Record i in column W - 2 - i, record 0 also in column W - 1.
void DrawTrace(TPixelCanvas& canvas, const link::TRecordBuffer& history, const TQuantity& quantity,
               const TScale& scale) {
  const int width = canvas.Width();
  const auto value = [&](int i) {
    return history.Records[static_cast<std::size_t>(i)].*quantity.Field;
  };
  canvas.SetColor(quantity.Trace);
  // Only the first point is clamped to the canvas and left unshifted. With width 200, record 0
  // sits at columns 199 and 198, and record 199 at column -1.
  canvas.MoveTo(width - 1, std::fmin(std::fmax(scale.Row(value(0)), 0.0), canvas.Height() - 1.0));
  for (int i = 0; i < width; ++i) {
    canvas.LineTo(width - 2 - i, scale.Row(value(i)) - 1);
  }
}

void DrawCursor(TPixelCanvas& canvas, int column, const TMeasurementRecord& record,
                std::span<const TQuantity> quantities, std::span<const TScale> scales) {
  canvas.SetColor(Silver);
  canvas.MoveTo(column, 1);
  canvas.LineTo(column, canvas.Height() - 1);
  for (std::size_t q = 0; q < quantities.size(); ++q) {
    // Each marker is a box around the value's row at the cursor column, in that quantity's own
    // scale.
    const double row = scales[q].Row(record.*quantities[q].Field) - 1;
    canvas.SetColor(quantities[q].Marker);
    canvas.FrameRect(column - 2, row - 2, column + 3, row + 3);
  }
}

std::string CursorText(const TMeasurementRecord& record, std::span<const TQuantity> quantities) {
  std::string text = " Dev:" + link::IntToText(record.Device) +
                     platform::DateTime(record.Time).Format("  hh:nn:ss  ");
  for (std::size_t q = 0; q < quantities.size(); ++q) {
    if (q > 0) {
      text += "  ";
    }
    text += ValueText(record.*quantities[q].Field, quantities[q]);
  }
  return text;
}

}  // namespace

TGraphDrawing DrawHistoryGraph(cairo_surface_t* image, const link::TRecordBuffer& history,
                               TGraphMode mode, std::int32_t mouseX, TRgb background) {
  TPixelCanvas canvas(image);
  const int width = canvas.Width();
  const int height = canvas.Height();
  canvas.SetColor(background);
  canvas.FillRect(0, 0, width, height);
  TGraphDrawing drawing;
  // From 3600 pixels on, Scanned stays false and every text stays empty, so the caller keeps its
  // labels.
  if (width >= TooWide) {
    return drawing;
  }
  drawing.Scanned = true;

  const std::span<const TQuantity> quantities = QuantitiesOf(mode);
  // Sized for the power mode's two quantities; a mean mode fills only the first.
  std::array<TScale, PowerQuantities.size()> scales;
  for (std::size_t q = 0; q < quantities.size(); ++q) {
    scales[q] = Scan(history, quantities[q], width, height);
  }
  drawing.MaxText = ValueText(scales[0].Maximum, quantities[0]);
  drawing.MinText = ValueText(scales[0].Minimum, quantities[0]);
  if (quantities.size() > 1) {
    drawing.ApparentMaxText = ValueText(scales[1].Maximum, quantities[1]);
    drawing.ApparentMinText = ValueText(scales[1].Minimum, quantities[1]);
  }
  // Runs last to first, counting down from quantities.size().
  for (std::size_t q = quantities.size(); q-- > 0;) {
    DrawTrace(canvas, history, quantities[q], scales[q]);
  }

  drawing.CursorDrawn = mouseX >= 0 && width > 0;
  const int column = std::min(mouseX, width - 1);
  // With width 200 and the mouse at x 150, the cursor shows record 49. Without a cursor, the text
  // describes record width, the oldest one scanned.
  const int record = drawing.CursorDrawn ? width - 1 - column : width;
  const TMeasurementRecord& cursorRecord = history.Records[static_cast<std::size_t>(record)];
  drawing.CursorText = CursorText(cursorRecord, quantities);
  if (drawing.CursorDrawn) {
    DrawCursor(canvas, column, cursorRecord, quantities,
               std::span(scales).first(quantities.size()));
  }
  return drawing;
}

std::int32_t GraphMouseColumn(std::int32_t x, int width) {
  // Keeps x inside 0 to width - 1: x 500 on a 200-pixel graph gives 199, and a width of 0 gives 0.
  return std::max(0, std::min(x, width - 1));
}

}  // namespace kqvx::window

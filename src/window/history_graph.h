#pragma once
// The history graph's picture: one column per record, the newest at the right
// edge, with the minimum and maximum texts and an optional mouse cursor that
// marks one record.

#include <cairo.h>

#include <cstdint>
#include <string>

#include "link/measurement_record.h"
#include "window/graph_mode.h"
#include "window/pixel_canvas.h"

namespace kqvx::window {

struct TGraphDrawing {
  // False when the image is too wide for the history (3600 columns or more):
  // only the background was drawn; labels and cursor text keep theirs.
  bool Scanned = false;
  // Power mode: the texts of L_p0T_max and L_p0T_min, then of L_s0T_max and
  // L_S0T_min. Mean modes: MaxText and MinText go to L_U0T_max and L_U0T_min;
  // the power labels keep theirs.
  std::string MaxText;
  std::string MinText;
  std::string ApparentMaxText;
  std::string ApparentMinText;
  // GraphCursorText. Built from record W when there is no cursor.
  std::string CursorText;
  // A cursor was drawn: the status bar should show CursorText (evGraphCursor).
  bool CursorDrawn = false;
};

// Draws the graph on `image`, an RGB24 or ARGB32 image surface whose size is
// the image control's W x H, from records 0 to W of `history`. `mouseX` is
// GraphMouseX: -1 for no cursor; a column beyond the image reads as the last
// one. The numbers are written with FormatEngineering under the
// EngineeringFormat in force.
TGraphDrawing DrawHistoryGraph(cairo_surface_t* image, const link::TRecordBuffer& history,
                               TGraphMode mode, std::int32_t mouseX, TRgb background);

// GraphMouseX for the pointer at x over an image `width` columns wide. While a
// button is held the pointer may be reported beyond the image; it then takes
// the nearest column, so the cursor reads only records the graph shows.
std::int32_t GraphMouseColumn(std::int32_t x, int width);

}  // namespace kqvx::window

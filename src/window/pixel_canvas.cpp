#include "window/pixel_canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

namespace kqvx::window {

TPixelCanvas::TPixelCanvas(cairo_surface_t* image)
    : cr_(cairo_create(image)),
      width_(cairo_image_surface_get_width(image)),
      height_(cairo_image_surface_get_height(image)) {
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr_, 0, 0, 0);
}

TPixelCanvas::~TPixelCanvas() {
  FillPending();
  cairo_surface_t* image = cairo_get_target(cr_);
  cairo_destroy(cr_);
  cairo_surface_flush(image);
}

void TPixelCanvas::SetColor(TRgb color) {
  if (color == color_) {
    return;
  }
  FillPending();
  color_ = color;
  cairo_set_source_rgb(cr_, color.Red / 255.0, color.Green / 255.0, color.Blue / 255.0);
}

void TPixelCanvas::FillRect(int x0, int y0, int x1, int y1) { AddBox(x0, x1 - 1, y0, y1 - 1); }

void TPixelCanvas::MoveTo(int x, double y) {
  penX_ = x;
  penY_ = y;
}

void TPixelCanvas::LineTo(int x, double y) {
  assert(std::abs(x - penX_) <= 1);
  const double rows = std::fabs(y - penY_);
  const double step = y >= penY_ ? 1.0 : -1.0;
  if (x == penX_) {
    if (rows > 0) {
      AddBox(x, x, penY_, y - step);
    }
  } else {
    const double firstHalf = std::fmax(std::ceil(rows / 2), 1.0);
    AddBox(penX_, penX_, penY_, penY_ + step * (firstHalf - 1));
    if (rows > firstHalf) {
      AddBox(x, x, penY_ + step * firstHalf, y - step);
    }
  }
  MoveTo(x, y);
}

void TPixelCanvas::FrameRect(int x0, double y0, int x1, double y1) {
  AddBox(x0, x1 - 1, y0, y0);
  AddBox(x0, x1 - 1, y1 - 1, y1 - 1);
  AddBox(x0, x0, y0, y1 - 1);
  AddBox(x1 - 1, x1 - 1, y0, y1 - 1);
}

void TPixelCanvas::AddBox(int x0, int x1, double y0, double y1) {
  if (std::isnan(y0) || std::isnan(y1)) {
    return;
  }
  const int left = std::max(std::min(x0, x1), 0);
  const int right = std::min(std::max(x0, x1), width_ - 1);
  const double top = std::fmax(std::fmin(y0, y1), 0.0);
  const double bottom = std::fmin(std::fmax(y0, y1), height_ - 1.0);
  if (left > right || top > bottom) {
    return;
  }
  cairo_rectangle(cr_, left, top, right - left + 1, bottom - top + 1);
  pending_ = true;
}

// One fill per colour: far cheaper than one per box.
void TPixelCanvas::FillPending() {
  if (pending_) {
    cairo_fill(cr_);
    pending_ = false;
  }
}

}  // namespace kqvx::window

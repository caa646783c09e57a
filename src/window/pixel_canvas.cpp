/*
 * Writes 32-bit pixels straight into the buffer of a cairo image surface. The constructor flushes
 * cairo's pending drawing and takes the data pointer, stride and size. Every drawing call reduces
 * to FillBox, which clips to the image and fills rows. The destructor marks the surface dirty so
 * cairo rereads the pixels, so a canvas spans one drawing pass with no cairo drawing on the
 * surface meanwhile.
 */
#include "window/pixel_canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kqvx::window {

namespace {

// The pixels of a surface with four bytes to a pixel, once cairo has finished
// its own drawing on them; none for any other surface.
unsigned char* PixelsOf(cairo_surface_t* image) {
  const cairo_format_t format = cairo_image_surface_get_format(image);
  assert(format == CAIRO_FORMAT_RGB24 || format == CAIRO_FORMAT_ARGB32);
  // When asserts are compiled out, any other format yields null, which makes width and height 0.
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) {
    return nullptr;
  }
  cairo_surface_flush(image);
  return cairo_image_surface_get_data(image);
}

}  // namespace

// With null pixels the width is 0, so FillBox's right limit is -1 and every box is rejected.
TPixelCanvas::TPixelCanvas(cairo_surface_t* image)
    : image_(image),
      pixels_(PixelsOf(image)),
      stride_(cairo_image_surface_get_stride(image)),
      width_(pixels_ != nullptr ? cairo_image_surface_get_width(image) : 0),
      height_(pixels_ != nullptr ? cairo_image_surface_get_height(image) : 0) {}

TPixelCanvas::~TPixelCanvas() { cairo_surface_mark_dirty(image_); }

void TPixelCanvas::SetColor(TRgb color) {
  // Alpha is always 0xFF, keeping ARGB32 pixels opaque. For example, {255, 128, 0} becomes
  // 0xFFFF8000.
  color_ = 0xFF000000 | std::uint32_t{color.Red} << 16 | std::uint32_t{color.Green} << 8 |
           std::uint32_t{color.Blue};
}

// Converts the exclusive right and bottom edges to FillBox's inclusive ones.
void TPixelCanvas::FillRect(int x0, int y0, int x1, int y1) { FillBox(x0, x1 - 1, y0, y1 - 1); }

void TPixelCanvas::MoveTo(int x, double y) {
  penX_ = x;
  penY_ = y;
}

// Example: from row 10 to row 15 in the next column gives rows 5 and firstHalf 3. Rows 10 to 12
// are drawn in the pen's column and rows 13 to 14 in x. Row 15 is left for the next segment.
void TPixelCanvas::LineTo(int x, double y) {
  assert(std::abs(x - penX_) <= 1);
  const double rows = std::fabs(y - penY_);
  const double step = y >= penY_ ? 1.0 : -1.0;
  if (x == penX_) {
    if (rows > 0) {
      // Stops one row short of y; a step of zero rows draws nothing.
      FillBox(x, x, penY_, y - step);
    }
  } else {
    // A step to the neighbouring column with zero rows still sets the pen's pixel, because
    // firstHalf is at least 1.
    const double firstHalf = std::fmax(std::ceil(rows / 2), 1.0);
    FillBox(penX_, penX_, penY_, penY_ + step * (firstHalf - 1));
    if (rows > firstHalf) {
      FillBox(x, x, penY_ + step * firstHalf, y - step);
    }
  }
  MoveTo(x, y);
}

void TPixelCanvas::FrameRect(int x0, double y0, int x1, double y1) {
  FillBox(x0, x1 - 1, y0, y0);
  FillBox(x0, x1 - 1, y1 - 1, y1 - 1);
  FillBox(x0, x0, y0, y1 - 1);
  FillBox(x1 - 1, x1 - 1, y0, y1 - 1);
}

void TPixelCanvas::FillBox(int x0, int x1, double y0, double y1) {
  // NaN rows are dropped here; the clamps below would otherwise replace a NaN with the other
  // bound.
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
  // The first row pixel by pixel, the others as copies of it: the background
  // fills the whole image at every drawing.
  const auto count = static_cast<std::size_t>(right - left + 1);
  // Rows are clipped to 0 through height - 1 before this cast, so every address stays inside the
  // buffer.
  const auto rowAt = [&](double y) {
    return reinterpret_cast<std::uint32_t*>(pixels_ + static_cast<std::ptrdiff_t>(y) * stride_) +
           left;
  };
  std::uint32_t* const first = rowAt(top);
  std::fill_n(first, count, color_);
  for (double y = top + 1; y <= bottom; ++y) {
    std::memcpy(rowAt(y), first, count * sizeof *first);
  }
}

}  // namespace kqvx::window

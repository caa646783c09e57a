#pragma once
// Drawing on a cairo image surface in whole pixels, with the few calls the
// graph uses: fill, line and rectangle outline, right and bottom edges
// excluded as the toolkit's canvas has them. Rows may lie anywhere, however far
// outside the image: they are clipped before they become pixel addresses.
// The pixels are written directly: a path of a few thousand boxes costs
// cairo about a millisecond, the graph's whole budget.

#include <cairo.h>

#include <cstdint>

namespace kqvx::window {

struct TRgb {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend constexpr bool operator==(TRgb, TRgb) = default;
};

class TPixelCanvas {
 public:
  // Draws on `image`, an image surface of format RGB24 or ARGB32, in opaque
  // colours. On any other surface it draws nothing and is 0 x 0.
  explicit TPixelCanvas(cairo_surface_t* image);
  // Tells cairo that the pixels have changed.
  ~TPixelCanvas();
  TPixelCanvas(const TPixelCanvas&) = delete;
  TPixelCanvas& operator=(const TPixelCanvas&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // The colour of everything drawn from now on.
  void SetColor(TRgb color);

  // Columns x0 to x1 - 1, rows y0 to y1 - 1.
  void FillRect(int x0, int y0, int x1, int y1);

  // Rows are whole numbers.
  void MoveTo(int x, double y);
  // From the pen to (x, y) without that last pixel; the pen moves there. Only
  // within the pen's column or to a neighbouring one: a step of n rows puts
  // its first half (at least one pixel) in the pen's column, the rest in x.
  void LineTo(int x, double y);

  // The outline of columns x0 to x1 - 1 and rows y0 to y1 - 1.
  void FrameRect(int x0, double y0, int x1, double y1);

 private:
  // Columns x0 to x1 and rows y0 to y1, both inclusive and in either order.
  void FillBox(int x0, int x1, double y0, double y1);

  cairo_surface_t* image_;
  unsigned char* pixels_;
  int stride_;
  int width_;
  int height_;
  std::uint32_t color_ = 0xFF000000;
  int penX_ = 0;
  double penY_ = 0;
};

}  // namespace kqvx::window

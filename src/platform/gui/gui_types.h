#pragma once
// Plain values that the controls share: colours, font styles, fonts.

#include <cstdint>
#include <string>

namespace kqvx::platform::gui {

struct Rgb {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Font style flags; combine with |.
enum FontStyle : unsigned { fsNone = 0, fsBold = 1, fsItalic = 2 };

struct Font {
  std::string Family;   // empty: the toolkit's default family
  int PixelHeight = 0;  // 0: the toolkit's default size
  unsigned Style = fsNone;
  friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace kqvx::platform::gui

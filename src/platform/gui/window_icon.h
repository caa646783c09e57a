#pragma once
// The icon of every window of the program, its message boxes included.

#include <cstdint>
#include <span>

namespace kqvx::platform::gui {

// `png`: the image as a PNG file holds it. Throws std::runtime_error when it
// cannot be read.
void SetWindowIcon(std::span<const std::uint8_t> png);

}  // namespace kqvx::platform::gui

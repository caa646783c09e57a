#pragma once
// The window's icon, a small meter (meter_icon.png), built into the program.

#include <cstdint>
#include <span>

namespace kqvx::window {

// The icon's PNG bytes.
std::span<const std::uint8_t> MeterIconPng();

}  // namespace kqvx::window

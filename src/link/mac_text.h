#pragma once
// MAC addresses as the module pages show them.

#include <array>
#include <cstdint>
#include <string>

#include "link/register_map.h"

namespace kqvx::link {

using TMacAddress = std::array<std::uint8_t, MacLength>;

// "70:B3:D5:0A:1B:2C": two upper-case hexadecimal digits a byte, joined by ":".
std::string MacHexText(const TMacAddress& mac);
// The hexadecimal form, two blanks, then the bytes in decimal in brackets:
// "00:1A:2B:3C:4D:5E  (000-026-043-060-077-094)".
std::string MacText(const TMacAddress& mac);

}  // namespace kqvx::link

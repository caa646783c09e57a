/*
 * Computes the Modbus RTU frame checksum bit by bit over each byte, with no lookup table.
 */
#include "link/crc16.h"

#include <algorithm>

namespace kqvx::link {

std::uint16_t Crc16Modbus(std::span<const std::uint8_t> bytes, std::size_t n) {
  std::uint16_t crc = 0xFFFF;
  for (const std::uint8_t b : bytes.first(std::min(n, bytes.size()))) {
    crc ^= b;
    for (int bit = 0; bit < 8; ++bit) {
      const bool lowBit = (crc & 1U) != 0;
      crc >>= 1;
      // A 1 shifted out of the low end folds the reflected polynomial in.
      if (lowBit) {
        crc ^= 0xA001;
      }
    }
  }
  return crc;
}

}  // namespace kqvx::link

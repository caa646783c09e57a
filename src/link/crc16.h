#pragma once
// The checksum that closes every Modbus RTU frame.

#include <cstddef>
#include <cstdint>
#include <span>

namespace kqvx::link {

// CRC-16/MODBUS (reflected polynomial 0xA001, start 0xFFFF, no final XOR) of the
// first n bytes; n beyond the span's end counts only the span. A frame carries
// the result low byte first.
std::uint16_t Crc16Modbus(std::span<const std::uint8_t> bytes, std::size_t n);

}  // namespace kqvx::link

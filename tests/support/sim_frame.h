#pragma once
// Modbus frames as the simulator builds them itself: libmodbus sends only sound
// replies, so the spoiled ones (wrong CRC, oversized) are framed here, from the
// reply that libmodbus would have sent.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kqvx::test {

enum class Transport { kTcp, kRtu };

// CRC-16/MODBUS (reflected 0xA001, start 0xFFFF); frames carry it low byte first.
std::uint16_t Crc16(std::span<const std::uint8_t> bytes);

// One application data unit taken apart.
struct Adu {
  std::uint16_t transactionId = 0;  // TCP only
  std::uint8_t unit = 0;            // TCP unit identifier or RTU device address
  std::vector<std::uint8_t> pdu;    // function code and what follows it
};

// Takes a whole frame apart; the RTU CRC is dropped unchecked.
Adu ParseAdu(Transport transport, std::span<const std::uint8_t> frame);

// Puts the MBAP header (TCP) or the address and CRC (RTU) around the PDU.
std::vector<std::uint8_t> BuildAdu(Transport transport, const Adu& adu);

// The reply lengthened to `size` bytes: the PDU runs on with bytes counting up
// from its end (0x00, 0x01, ...), with a fitting MBAP length or CRC.
std::vector<std::uint8_t> OversizedFrame(Transport transport, std::span<const std::uint8_t> reply,
                                         std::size_t size);

// The reply with its byte `at` (from 0) set to `byte`; an RTU frame gets the
// CRC that fits the change, so that only the changed field is wrong.
std::vector<std::uint8_t> AlteredFrame(Transport transport, std::span<const std::uint8_t> reply,
                                       std::size_t at, std::uint8_t byte);

// `size` bytes of noise, the same for the same size. Every byte is 0xA0 or
// above, so none can stand where a function code (4) or its exception (0x84)
// is looked for, and the noise is never taken for an answer.
std::vector<std::uint8_t> GarbageFrame(std::size_t size);

// The RTU reply with its CRC inverted. A TCP frame has no CRC and stays as it is.
std::vector<std::uint8_t> BadCrcFrame(Transport transport, std::span<const std::uint8_t> reply);

}  // namespace kqvx::test

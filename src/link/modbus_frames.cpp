/*
 * Lays out Modbus TCP and RTU request frames byte by byte, with every 16-bit field written high
 * byte first through PutWordBE, and checks replies as they arrive. TcpFrameLength tells the
 * receiver how many bytes a TCP frame will have once its MBAP length field is in. RtuCrcMatches
 * tests a received RTU frame's trailing CRC. Building and checking use the same Crc16Modbus over
 * every byte before the CRC.
 */
#include "link/modbus_frames.h"

#include <algorithm>

#include "link/crc16.h"
#include "link/num_text.h"
#include "link/reply_buffer.h"

namespace kqvx::link {

namespace {

constexpr std::uint8_t HighByte(std::uint16_t value) {
  return static_cast<std::uint8_t>(value >> 8);
}

constexpr std::uint8_t LowByte(std::uint16_t value) { return static_cast<std::uint8_t>(value); }

// Modbus sends its 16-bit fields high byte first.
void PutWordBE(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = HighByte(value);
  bytes[at + 1] = LowByte(value);
}

// The MBAP length counts unit, function, register and count or value: 1 + 1 + 2 + 2 = 6 bytes.
constexpr std::uint16_t MbapBodyLength = 6;
constexpr std::size_t MbapLengthFieldPos = 4;
constexpr std::size_t MinRtuFrameLength = 4;

}  // namespace

std::array<std::uint8_t, 12> BuildTcpRequest(std::uint16_t transactionId, std::uint8_t unit,
                                             std::uint8_t functionCode, std::uint16_t reg,
                                             std::uint16_t countOrData) {
  std::array<std::uint8_t, 12> request{};
  PutWordBE(request, 0, transactionId);
  PutWordBE(request, 4, MbapBodyLength);  // protocol identifier 0 stays in bytes 2-3
  request[6] = unit;
  request[7] = functionCode;
  PutWordBE(request, 8, reg);
  PutWordBE(request, 10, countOrData);
  return request;
}

std::uint16_t NextTransactionId(std::uint16_t id) {
  return id == 0xFFFF ? 1 : static_cast<std::uint16_t>(id + 1);
}

std::array<std::uint8_t, 8> BuildRtuRequest(std::uint8_t address, std::uint8_t functionCode,
                                            std::uint16_t reg, std::uint16_t countOrData) {
  std::array<std::uint8_t, 8> frame{};
  frame[0] = address;
  frame[1] = functionCode;
  PutWordBE(frame, 2, reg);
  PutWordBE(frame, 4, countOrData);
  // The CRC covers bytes 0-5 only and goes out low byte first, unlike the other fields: a CRC of
  // 0x1234 is sent as 34 12.
  const std::uint16_t crc = Crc16Modbus(frame, 6);
  frame[6] = LowByte(crc);
  frame[7] = HighByte(crc);
  return frame;
}

std::string FrameText(std::span<const std::uint8_t> frame) {
  std::string text = BytesToHex(frame);
  if (!text.empty()) {
    // Drops the blank that BytesToHex leaves after the last byte; an empty frame gives an empty
    // text.
    text.pop_back();
  }
  return text;
}

std::optional<int> TcpFrameLength(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < MbapLengthFieldPos + 2) {
    return std::nullopt;
  }
  // Length bytes of 00 06 give 4 + 2 + 6 = 12, a whole request; a field as large as 0xFFFF is
  // capped at MaxReplyLength.
  const int lengthField = bytes[MbapLengthFieldPos] << 8 | bytes[MbapLengthFieldPos + 1];
  return std::min(static_cast<int>(MbapLengthFieldPos) + 2 + lengthField, MaxReplyLength);
}

bool RtuCrcMatches(std::span<const std::uint8_t> frame) {
  if (frame.size() < MinRtuFrameLength) {
    return false;
  }
  const std::size_t crcPos = frame.size() - 2;
  const std::uint16_t crc = Crc16Modbus(frame, crcPos);
  return frame[crcPos] == LowByte(crc) && frame[crcPos + 1] == HighByte(crc);
}

}  // namespace kqvx::link

/*
 * Frames Modbus ADUs for TCP and RTU. ParseAdu strips a frame down to its unit and PDU, and
 * BuildAdu wraps a PDU again. The spoiling helpers parse or copy a sound reply, change it and
 * reframe it. Only RTU frames carry the Crc16 value, stored low byte first; TCP frames get a fresh
 * MBAP length from BuildAdu instead.
 */
#include "support/sim_frame.h"

#include <algorithm>

namespace kqvx::test {
namespace {

constexpr std::size_t kMbapBytes = 7;    // transaction, protocol, length, unit
constexpr std::size_t kRtuOverhead = 3;  // address in front, CRC behind

std::size_t Overhead(Transport transport) {
  return transport == Transport::kTcp ? kMbapBytes : kRtuOverhead;
}

void PutWord(std::vector<std::uint8_t>& out, std::uint16_t word) {
  out.push_back(static_cast<std::uint8_t>(word >> 8));
  out.push_back(static_cast<std::uint8_t>(word & 0xFF));
}

void PutCrc(std::vector<std::uint8_t>& frame, std::uint16_t crc) {
  frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

// An RTU frame's CRC made afresh over the bytes before it, inverted when
// `spoil`; a TCP frame has none.
void RenewCrc(Transport transport, std::vector<std::uint8_t>& frame, bool spoil) {
  // A frame under 3 bytes has no CRC to replace and is left as it is.
  if (transport != Transport::kRtu || frame.size() < kRtuOverhead) {
    return;
  }
  // Drops the old CRC so that the new one is computed over the address and PDU only.
  frame.resize(frame.size() - 2);
  const std::uint16_t crc = Crc16(frame);
  PutCrc(frame, spoil ? static_cast<std::uint16_t>(~crc) : crc);
}

}  // namespace

std::uint16_t Crc16(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0xFFFF;
  for (std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
      const bool carry = (crc & 1) != 0;
      crc >>= 1;
      if (carry) {
        crc ^= 0xA001;
      }
    }
  }
  return crc;
}

Adu ParseAdu(Transport transport, std::span<const std::uint8_t> frame) {
  Adu adu;
  // A frame that is too short yields the default Adu: transaction 0, unit 0 and an empty PDU.
  if (frame.size() < Overhead(transport)) {
    return adu;
  }
  if (transport == Transport::kTcp) {
    adu.transactionId = static_cast<std::uint16_t>(frame[0] << 8 | frame[1]);
    adu.unit = frame[6];
    // The MBAP length field is not read; the PDU is whatever follows the 7-byte header.
    adu.pdu.assign(frame.begin() + kMbapBytes, frame.end());
  } else {
    adu.unit = frame[0];
    adu.pdu.assign(frame.begin() + 1, frame.end() - 2);
  }
  return adu;
}

std::vector<std::uint8_t> BuildAdu(Transport transport, const Adu& adu) {
  std::vector<std::uint8_t> frame;
  if (transport == Transport::kTcp) {
    PutWord(frame, adu.transactionId);
    PutWord(frame, 0);
    // The length counts the unit byte plus the PDU; the protocol word before it is written as 0.
    PutWord(frame, static_cast<std::uint16_t>(adu.pdu.size() + 1));
  }
  frame.push_back(adu.unit);
  frame.insert(frame.end(), adu.pdu.begin(), adu.pdu.end());
  if (transport == Transport::kRtu) {
    PutCrc(frame, Crc16(frame));
  }
  return frame;
}

std::vector<std::uint8_t> OversizedFrame(Transport transport, std::span<const std::uint8_t> reply,
                                         std::size_t size) {
  Adu adu = ParseAdu(transport, reply);
  // max keeps a size below the overhead from wrapping round and gives an empty PDU. For TCP at 600
  // bytes the PDU is 593 bytes and the MBAP length 594.
  const std::size_t pduSize = std::max(size, Overhead(transport)) - Overhead(transport);
  for (std::size_t i = 0; adu.pdu.size() < pduSize; ++i) {
    adu.pdu.push_back(static_cast<std::uint8_t>(i & 0xFF));
  }
  // Cuts a PDU that was already longer than the target, so the frame comes out at exactly `size`
  // bytes.
  adu.pdu.resize(pduSize);
  return BuildAdu(transport, adu);
}

std::vector<std::uint8_t> AlteredFrame(Transport transport, std::span<const std::uint8_t> reply,
                                       std::size_t at, std::uint8_t byte) {
  std::vector<std::uint8_t> frame(reply.begin(), reply.end());
  if (at < frame.size()) {
    frame[at] = byte;
  }
  // An RTU byte changed inside the CRC is overwritten again by the refit, and an index past the
  // end changes nothing.
  RenewCrc(transport, frame, false);
  return frame;
}

std::vector<std::uint8_t> GarbageFrame(std::size_t size) {
  constexpr std::uint8_t kLowest = 0xA0;
  std::vector<std::uint8_t> noise(size);
  // A fixed seed means the same size always gives the same bytes, and shorter noise is the start
  // of longer noise.
  std::uint32_t state = 0x9E3779B9;
  for (std::uint8_t& byte : noise) {
    // xorshift32: cheap noise that repeats from run to run.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // 0xA0 plus a remainder below 0x60 keeps each byte within 0xA0 to 0xFF.
    byte = static_cast<std::uint8_t>(kLowest + state % (0x100 - kLowest));
  }
  return noise;
}

std::vector<std::uint8_t> BadCrcFrame(Transport transport, std::span<const std::uint8_t> reply) {
  std::vector<std::uint8_t> frame(reply.begin(), reply.end());
  RenewCrc(transport, frame, true);
  return frame;
}

}  // namespace kqvx::test

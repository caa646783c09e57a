#pragma once
// One Modbus reply as received, framing included, addressed by 1-based
// positions. Nothing parses it into a structure: values and texts are picked
// out by position, and the positions differ between TCP and RTU framing.

#include <array>
#include <cassert>
#include <cstdint>

namespace kqvx::link {

inline constexpr int ReplyBufferSize = 516;
// A receive writes at most this many bytes, so the last four positions never
// hold reply data.
inline constexpr int MaxReplyLength = 512;

// From the function code on, an RTU reply stands this many positions lower than
// a TCP reply (no MBAP header; the address takes the place of the unit byte).
inline constexpr int RtuPosShift = -6;

inline constexpr int TcpFunctionCodePos = 8;
inline constexpr int TcpDataPos0 = 10;

struct TReplyBuffer {
  std::array<std::uint8_t, ReplyBufferSize> Bytes{};

  // pos runs from 1 to ReplyBufferSize.
  std::uint8_t& At(int pos) {
    assert(pos >= 1 && pos <= ReplyBufferSize);
    return Bytes[static_cast<std::size_t>(pos - 1)];
  }
  std::uint8_t At(int pos) const {
    assert(pos >= 1 && pos <= ReplyBufferSize);
    return Bytes[static_cast<std::size_t>(pos - 1)];
  }
};

// The position of a reply byte given by its TCP position, in the framing in use.
constexpr int FramePos(int tcpPos, bool rtu) { return rtu ? tcpPos + RtuPosShift : tcpPos; }

// Data byte k (from 0) of a read reply: position 10 + k over TCP, 4 + k over RTU.
constexpr int DataPos(int k, bool rtu) { return FramePos(TcpDataPos0 + k, rtu); }

// The function-code byte: 8 over TCP, 2 over RTU.
constexpr int FunctionCodePos(bool rtu) { return FramePos(TcpFunctionCodePos, rtu); }

}  // namespace kqvx::link

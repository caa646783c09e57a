// The framing checks over any bytes: a TCP frame's length from its header,
// and the RTU CRC, which takes a frame with its own CRC and no frame with one
// bit changed.

#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "link/crc16.h"
#include "link/modbus_frames.h"
#include "link/reply_buffer.h"

namespace kqvx::fuzz {
namespace {

void CheckTcpFrameLength(std::span<const std::uint8_t> bytes) {
  const std::optional<int> length = link::TcpFrameLength(bytes);
  if (bytes.size() < 6) {
    Require(!length, "no length before the length field");
    return;
  }
  const int announced = 6 + (bytes[4] << 8 | bytes[5]);
  Require(length == std::min(announced, link::MaxReplyLength), "6 + the length field, at most 512");
}

void CheckRtuCrc(std::span<const std::uint8_t> body, std::size_t flip) {
  std::vector<std::uint8_t> frame(body.begin(), body.end());
  const std::uint16_t crc = link::Crc16Modbus(frame, frame.size());
  frame.push_back(static_cast<std::uint8_t>(crc));
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
  Require(link::RtuCrcMatches(frame) == (frame.size() >= 4), "a frame with its CRC is whole");
  // CRC-16 finds every single-bit error.
  frame[flip / 8 % frame.size()] ^= static_cast<std::uint8_t>(1U << (flip % 8));
  Require(!link::RtuCrcMatches(frame), "one changed bit breaks the frame");
}

}  // namespace

void RunTarget(FuzzInput& input) {
  const std::size_t flip = input.Word();
  const auto bytes = input.Rest();
  CheckTcpFrameLength(bytes);
  CheckRtuCrc(bytes, flip);
}

}  // namespace kqvx::fuzz

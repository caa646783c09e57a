#include "link/reply_match.h"

#include <optional>

#include "link/reply_buffer.h"

namespace kqvx::link {
namespace {

constexpr std::uint8_t kExceptionBit = 0x80;
constexpr int kTcpUnitPos = 7;
// The bytes of a read reply besides its data: address, function code, byte
// count and CRC (RTU); MBAP header with the unit, function code and byte count (TCP).
constexpr std::size_t kRtuOverhead = 5;
constexpr std::size_t kTcpOverhead = 9;

// The frame's byte at 1-based position `pos`, if it reaches that far.
std::optional<std::uint8_t> At(std::span<const std::uint8_t> frame, int pos) {
  if (pos < 1 || static_cast<std::size_t>(pos) > frame.size()) {
    return std::nullopt;
  }
  return frame[static_cast<std::size_t>(pos - 1)];
}

// The data bytes that a read of `quantity` coils, inputs or registers brings;
// none for the functions whose reply carries no byte count.
std::optional<std::size_t> ReadByteCount(std::uint8_t functionCode, std::uint16_t quantity) {
  switch (functionCode) {
    case 1:
    case 2:
      return (std::size_t{quantity} + 7) / 8;
    case 3:
    case 4:
      return std::size_t{quantity} * 2;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool CarriesRequestId(std::span<const std::uint8_t> frame, const TSentRequest& request) {
  const auto high = At(frame, 1);
  const auto low = At(frame, 2);
  return high && low && (*high << 8 | *low) == request.Id;
}

bool AnswersDeviceAndFunction(std::span<const std::uint8_t> frame, bool rtu,
                              const TSentRequest& request) {
  const auto device = At(frame, FramePos(kTcpUnitPos, rtu));
  const auto function = At(frame, FunctionCodePos(rtu));
  return device == request.Device && function &&
         (*function & ~kExceptionBit) == request.FunctionCode;
}

bool ByteCountFits(std::span<const std::uint8_t> frame, bool rtu, const TSentRequest& request) {
  const auto function = At(frame, FunctionCodePos(rtu));
  const auto asked = ReadByteCount(request.FunctionCode, request.CountOrData);
  if (!asked || !function || (*function & kExceptionBit) != 0) {
    return true;
  }
  const auto count = At(frame, DataPos(0, rtu) - 1);
  if (count != *asked) {
    return false;
  }
  // An RTU frame ends with its CRC, so the data end where it begins. A TCP
  // frame longer than its data (lengthened, and cut at MaxReplyLength) still
  // carries them where the readers look.
  return rtu ? frame.size() == kRtuOverhead + *asked : frame.size() >= kTcpOverhead + *asked;
}

bool AnswersRequest(std::span<const std::uint8_t> frame, bool rtu, const TSentRequest& request) {
  return AnswersDeviceAndFunction(frame, rtu, request) && ByteCountFits(frame, rtu, request);
}

}  // namespace kqvx::link

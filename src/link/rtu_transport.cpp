#include "link/rtu_transport.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "link/deadline.h"
#include "link/modbus_frames.h"
#include "link/reply_match.h"

namespace kqvx::link {
namespace {

constexpr int kWriteWaitMs = 10;
constexpr int kPacketWaitMs = 50;
constexpr int kDropWaitMs = 50;
// A reply has ended when the line has been quiet this long after a packet.
constexpr std::uint32_t kEndOfReplyGapMs = 50;
// Start bit, 8 data bits, parity and two stop bits: no line setting makes a
// character longer.
constexpr std::int64_t kMaxBitsPerByte = 12;
constexpr std::int64_t kGatherLimitBytes = 1024;

}  // namespace

std::int32_t RtuReplyTimeoutMs(int baudRate) { return baudRate > 9000 ? 500 : 2000; }

std::int32_t RtuGatherLimitMs(int baudRate) {
  const std::int64_t lineMs = kGatherLimitBytes * kMaxBitsPerByte * 1000 / std::max(baudRate, 1);
  return RtuReplyTimeoutMs(baudRate) + static_cast<std::int32_t>(lineMs);
}

RtuTransport::RtuTransport(platform::SerialPort& port, int baudRate, StatusLogger logger)
    : Transport(std::move(logger), RtuReplyTimeoutMs(baudRate)),
      port_(port),
      gatherLimitMs_(RtuGatherLimitMs(baudRate)) {}

void RtuTransport::SendRtuRequest(std::uint8_t address, std::uint8_t functionCode,
                                  std::uint16_t registerNo, std::uint16_t countOrData, bool echo) {
  const TSentRequest request = NextRequest(address, functionCode, countOrData);
  const auto frame = BuildRtuRequest(address, functionCode, registerNo, countOrData);
  const std::int32_t error =
      port_.WaitWritable(kWriteWaitMs) ? port_.Write(frame) : CodeForRequest(ErrSendTimeoutBase);
  FinishSend(request, frame, error, echo);
}

void RtuTransport::ReceiveRtuReply() {
  if (!port_.WaitReadable(State().ReplyTimeoutMs)) {
    FinishReceive(0, ErrRtuNoReply);
    return;
  }
  const Gathered gathered = GatherReply();
  const auto kept =
      static_cast<std::int32_t>(std::min<std::size_t>(gathered.arrived, MaxReplyLength));
  FinishReceive(kept, GatherResult(gathered));
}

// Reads packet after packet into ReplyBuffer from position 1 while more is
// waiting 50 ms after the last, so that shorter pauses inside a reply are
// bridged. Bytes past MaxReplyLength are read and dropped. A failed read ends
// the gathering, so that its error number is the one reported.
RtuTransport::Gathered RtuTransport::GatherReply() {
  const Deadline limit(gatherLimitMs_);
  const auto room = std::span(State().ReplyBuffer.Bytes).first(MaxReplyLength);
  std::size_t arrived = 0;
  while (port_.WaitingBytes() > 0 && !limit.Passed()) {
    const std::vector<std::uint8_t> packet = port_.ReadPacket(kPacketWaitMs);
    if (port_.LastError() != 0) {
      break;
    }
    if (arrived < room.size()) {
      const std::size_t kept = std::min(packet.size(), room.size() - arrived);
      std::copy_n(packet.begin(), kept, room.begin() + static_cast<std::ptrdiff_t>(arrived));
    }
    arrived += packet.size();
    port_.Pause(kEndOfReplyGapMs);
  }
  return {arrived, port_.LastError()};
}

// A reply that is no whole frame, or not the answer to the last request, would
// be read as wrong values, so it is reported, though handed on as it came.
std::int32_t RtuTransport::GatherResult(const Gathered& gathered) const {
  if (gathered.error != 0) {
    return gathered.error;
  }
  if (gathered.arrived == 0) {
    return CodeForRequest(ErrReceiveTimeoutBase);
  }
  // A reply longer than the buffer was cut: no whole frame, and no span over it.
  if (gathered.arrived > static_cast<std::size_t>(MaxReplyLength)) {
    return CodeForRequest(ErrBadCrcBase);
  }
  const auto frame = std::span(State().ReplyBuffer.Bytes).first(gathered.arrived);
  if (!RtuCrcMatches(frame)) {
    return CodeForRequest(ErrBadCrcBase);
  }
  const bool answers = !LastRequest() || AnswersRequest(frame, true, *LastRequest());
  return answers ? 0 : CodeForRequest(ErrReceiveTimeoutBase);
}

void RtuTransport::DropInput() { port_.DropInput(kDropWaitMs); }

}  // namespace kqvx::link

#include "link/tcp_transport.h"

#include <limits>
#include <span>
#include <utility>

#include "link/deadline.h"
#include "link/modbus_frames.h"
#include "link/reply_match.h"

namespace kqvx::link {
namespace {

constexpr int kWriteWaitMs = 50;
constexpr int kDropWaitMs = 50;
// The MBAP header up to its length field: until that has come, no more is read,
// so that nothing past the frame's end is taken off the socket.
constexpr int kLengthKnownAt = 6;

}  // namespace

TcpTransport::TcpTransport(platform::TcpSocket& socket, StatusLogger logger)
    : Transport(std::move(logger), TcpReplyTimeoutMs), socket_(socket) {}

void TcpTransport::SendTcpRequest(std::uint8_t unit, std::uint8_t functionCode,
                                  std::uint16_t registerNo, std::uint16_t countOrData, bool echo) {
  const TSentRequest request = NextRequest(unit, functionCode, countOrData);
  const auto frame = BuildTcpRequest(request.Id, unit, functionCode, registerNo, countOrData);
  const std::int32_t error =
      socket_.WaitWritable(kWriteWaitMs) ? socket_.Send(frame) : CodeForRequest(ErrSendTimeoutBase);
  FinishSend(request, frame, error, echo);
}

// A reply that came after its own request had timed out arrives while a later
// request waits: its identifier tells it apart, and it is dropped. Only the
// answer ends the wait, or the one deadline of the whole receive.
void TcpTransport::ReceiveTcpReply() {
  const Deadline deadline(State().ReplyTimeoutMs);
  FrameRead read = ReadFrame(deadline);
  while (read.error == 0 && !IsAnswerId(read.length)) {
    read = deadline.Passed() ? FrameRead{0, CodeForRequest(ErrReceiveTimeoutBase)}
                             : ReadFrame(deadline);
  }
  FinishReceive(read.length, read.error == 0 ? JudgeAnswer(read.length) : read.error);
}

// A reply may come in several segments; measurements decoded from part of one
// would be wrong values, so the read goes on until the frame is whole or the
// deadline has passed.
TcpTransport::FrameRead TcpTransport::ReadFrame(const Deadline& deadline) {
  const std::span<std::uint8_t> buffer(State().ReplyBuffer.Bytes);
  int got = 0;
  int frameLength = kLengthKnownAt;
  while (got < frameLength && socket_.WaitReadable(deadline.RemainingMs())) {
    const int count = socket_.ReadOnce(buffer.subspan(got, frameLength - got));
    if (count <= 0) {
      // The bytes of the frame that did come are still reported as there.
      return {got > 0 ? got : count, socket_.LastError()};
    }
    got += count;
    frameLength = TcpFrameLength(buffer.first(got)).value_or(kLengthKnownAt);
  }
  return {got, got < frameLength ? CodeForRequest(ErrReceiveTimeoutBase) : 0};
}

bool TcpTransport::IsAnswerId(int length) const {
  return !LastRequest() || CarriesRequestId(Frame(length), *LastRequest());
}

std::int32_t TcpTransport::JudgeAnswer(int length) const {
  const bool answers =
      !LastRequest() || AnswersRequest(Frame(length), false, *LastRequest());
  return answers ? 0 : CodeForRequest(ErrReceiveTimeoutBase);
}

std::span<const std::uint8_t> TcpTransport::Frame(int length) const {
  return std::span(State().ReplyBuffer.Bytes).first(static_cast<std::size_t>(length));
}

void TcpTransport::DropInput() {
  socket_.DrainInput(std::numeric_limits<std::size_t>::max(), kDropWaitMs);
}

}  // namespace kqvx::link

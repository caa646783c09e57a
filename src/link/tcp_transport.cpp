#include "link/tcp_transport.h"

#include <limits>
#include <span>
#include <utility>

#include "link/deadline.h"
#include "link/modbus_frames.h"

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
  const auto request =
      BuildTcpRequest(State().RequestId, unit, functionCode, registerNo, countOrData);
  const std::int32_t error = socket_.WaitWritable(kWriteWaitMs)
                                 ? socket_.Send(request)
                                 : CodeForRequest(ErrSendTimeoutBase);
  FinishSend(request, error, echo);
}

// A reply may come in several segments; measurements decoded from part of one
// would be wrong values, so the receive reads on until the frame is whole or the
// reply time-out, one deadline for all the waits, has passed.
void TcpTransport::ReceiveTcpReply() {
  const Deadline deadline(State().ReplyTimeoutMs);
  const std::span<std::uint8_t> buffer(State().ReplyBuffer.Bytes);
  int got = 0;
  int frameLength = kLengthKnownAt;
  while (got < frameLength && socket_.WaitReadable(deadline.RemainingMs())) {
    const int count = socket_.ReadOnce(buffer.subspan(got, frameLength - got));
    if (count <= 0) {
      // The bytes of the frame that did come are still reported as there.
      FinishReceive(got > 0 ? got : count, socket_.LastError());
      return;
    }
    got += count;
    frameLength = TcpFrameLength(buffer.first(got)).value_or(kLengthKnownAt);
  }
  FinishReceive(got, got < frameLength ? CodeForRequest(ErrReceiveTimeoutBase) : 0);
}

void TcpTransport::DropInput() {
  socket_.DrainInput(std::numeric_limits<std::size_t>::max(), kDropWaitMs);
}

}  // namespace kqvx::link

#include "fuzz/scripted_transport.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "link/modbus_frames.h"

namespace kqvx::fuzz {
namespace {

// The codes a receive can end with besides 0; a receive of ours has no request
// id to name, so the codes that carry one name request 1.
constexpr std::array<std::int32_t, 5> kFailures = {
    ECONNRESET, EIO, link::ErrRtuNoReply, -1 - link::ErrReceiveTimeoutBase,
    -1 - link::ErrBadCrcBase};

}  // namespace

ScriptedTransport::ScriptedTransport(FuzzInput& input, bool rtu, link::StatusLogger logger)
    : Transport(std::move(logger), 0), input_(input), rtu_(rtu) {}

void ScriptedTransport::Send(std::uint8_t device, std::uint8_t functionCode,
                             std::uint16_t registerNo, std::uint16_t countOrData, bool echo) {
  const link::TSentRequest request = NextRequest(device, functionCode, countOrData);
  if (rtu_) {
    FinishSend(request, link::BuildRtuRequest(device, functionCode, registerNo, countOrData), 0,
               echo);
  } else {
    FinishSend(request,
               link::BuildTcpRequest(request.Id, device, functionCode, registerNo, countOrData), 0,
               echo);
  }
}

// Most replies come without an error, as they do on a sound line.
void ScriptedTransport::Receive() {
  const std::uint8_t outcome = input_.Byte();
  const std::int32_t error = outcome < 0xF0 ? 0 : kFailures[outcome % kFailures.size()];
  const auto bytes = input_.Take(static_cast<std::size_t>(input_.Between(0, link::MaxReplyLength)));
  std::copy(bytes.begin(), bytes.end(), State().ReplyBuffer.Bytes.begin());
  // A failed TCP read with nothing read reports -1.
  const bool failedRead = error == EIO && bytes.empty() && !rtu_;
  FinishReceive(failedRead ? -1 : static_cast<std::int32_t>(bytes.size()), error);
  const bool exception = (State().ReplyBuffer.At(FunctionCodePos()) & 0x80) != 0;
  replies_.push_back({State(), error == 0 && !exception});
}

}  // namespace kqvx::fuzz

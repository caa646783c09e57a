/*
 * Holds the link state and the last request for both framings. A derived transport builds each
 * request with NextRequest, sends it and ends with FinishSend, then ends each receive with
 * FinishReceive; both post the result event.
 */
#include "link/transport.h"

#include <utility>

#include "link/link_events.h"
#include "link/modbus_frames.h"
#include "shell/device_event.h"

namespace kqvx::link {

Transport::Transport(StatusLogger logger, std::int32_t replyTimeoutMs)
    : logger_(std::move(logger)) {
  state_.ReplyTimeoutMs = replyTimeoutMs;
}

// With RequestId 7, the code is -7 - base.
std::int32_t Transport::CodeForRequest(std::int32_t base) const {
  return -static_cast<std::int32_t>(state_.RequestId) - base;
}

TSentRequest Transport::NextRequest(std::uint8_t device, std::uint8_t functionCode,
                                    std::uint16_t countOrData) const {
  return {state_.RequestId, device, functionCode, countOrData};
}

void Transport::FinishSend(const TSentRequest& request, std::span<const std::uint8_t> frame,
                           std::int32_t error, bool echo) {
  // The request is stored before RequestId moves on, so replies are judged against this one while
  // later codes name the next id.
  lastRequest_ = request;
  state_.LinkError = error;
  PostLinkEvent(shell::evSendResult, error);
  state_.RequestId = NextTransactionId(state_.RequestId);
  if (echo) {
    logger_(FrameText(frame));
  }
}

void Transport::FinishReceive(std::int32_t length, std::int32_t error) {
  state_.ReplyLength = length;
  state_.LinkError = error;
  PostLinkEvent(shell::evReceiveResult, error);
}

}  // namespace kqvx::link

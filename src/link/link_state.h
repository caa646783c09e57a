#pragma once
// What a polling thread keeps about its link from connect to end. It belongs to
// that thread alone: the window sees none of it except through events.

#include <cstdint>

#include "link/reply_buffer.h"

namespace kqvx::link {

struct LinkState {
  // The transaction identifier (TCP) or request counter (RTU) of the next
  // request: 0 for a thread's first one only, then 1..65535 round again.
  std::uint16_t RequestId = 0;
  // Result code of the last send or receive: 0, an error number, or one of the
  // codes of modbus_frames.h.
  std::int32_t LinkError = 0;
  // The last reply from position 1; a receive never clears it.
  TReplyBuffer ReplyBuffer{};
  // Bytes of the last receive in ReplyBuffer (-1 after a failed TCP read).
  std::int32_t ReplyLength = 0;
  // How long a receive waits for the reply to start.
  std::int32_t ReplyTimeoutMs = 0;
  // Monotonic milliseconds after which the next poll is due.
  std::int64_t NextPollTick = 0;
  // The instrument identified as a KQV3: chooses the module requests of a poll.
  bool IsKQV3 = false;
};

}  // namespace kqvx::link

#pragma once
// The seam between the one polling procedure and the two ways of reaching the
// instrument, Modbus TCP on a socket and Modbus RTU on a serial line: the
// procedure sends, receives and reads the reply through this, and never needs
// to know more of the framing than where the function code and the data stand.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "link/link_state.h"
#include "link/reply_match.h"

namespace kqvx::link {

// Takes one line for the communication log. The polling thread passes one that
// returns once the GUI thread has added the line.
using StatusLogger = std::function<void(const std::string&)>;

class Transport {
 public:
  virtual ~Transport() = default;
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  // Send, Receive and DropInput throw platform::WaitEnded once the thread is
  // told to end: the exchange is given up at that moment, and no result is
  // posted for it.

  // Sends one request, posts evSendResult with its code and moves RequestId on,
  // also when nothing could be sent. With `echo` the request's bytes go to the
  // log as text, sent or not.
  virtual void Send(std::uint8_t device, std::uint8_t functionCode, std::uint16_t registerNo,
                    std::uint16_t countOrData, bool echo) = 0;
  // Takes one reply into ReplyBuffer from position 1, at most MaxReplyLength
  // bytes, and posts evReceiveResult with its code. Only a reply that came whole
  // and answers the last request gives 0; one that is another's is reported with
  // -(RequestId) - ErrReceiveTimeoutBase, as no answer, and kept as it came.
  virtual void Receive() = 0;
  // Reads and drops input left over from earlier replies.
  virtual void DropInput() = 0;
  virtual bool IsRtu() const = 0;

  // Where data byte k (from 0) and the function code stand in this framing.
  int DataPos(int k) const { return link::DataPos(k, IsRtu()); }
  int FunctionCodePos() const { return link::FunctionCodePos(IsRtu()); }

  LinkState& State() { return state_; }
  const LinkState& State() const { return state_; }

 protected:
  Transport(StatusLogger logger, std::int32_t replyTimeoutMs);

  // -(RequestId) - base: a failure code that names the request it concerns.
  std::int32_t CodeForRequest(std::int32_t base) const;
  // The request about to go out with RequestId.
  TSentRequest NextRequest(std::uint8_t device, std::uint8_t functionCode,
                           std::uint16_t countOrData) const;
  // What every send ends with: its code and event, the next id, the echo. From
  // here on, replies are judged against `request`, sent or not.
  void FinishSend(const TSentRequest& request, std::span<const std::uint8_t> frame,
                  std::int32_t error, bool echo);
  // The last request, whose answer a receive waits for; none before the first.
  const std::optional<TSentRequest>& LastRequest() const { return lastRequest_; }
  // What every receive ends with: its length and code, and the event.
  void FinishReceive(std::int32_t length, std::int32_t error);

 private:
  LinkState state_;
  StatusLogger logger_;
  std::optional<TSentRequest> lastRequest_;
};

}  // namespace kqvx::link

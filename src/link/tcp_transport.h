#pragma once
// Modbus TCP for the TCP polling thread: 12-byte requests with a transaction
// identifier, and replies read up to the end of the frame their header announces.

#include <cstdint>
#include <span>

#include "link/deadline.h"
#include "link/transport.h"
#include "platform/tcp_socket.h"

namespace kqvx::link {

// How long a receive waits for the whole reply, counted from its start.
inline constexpr std::int32_t TcpReplyTimeoutMs = 600;

class TcpTransport final : public Transport {
 public:
  // `socket` is connected, belongs to the thread and outlives the transport.
  TcpTransport(platform::TcpSocket& socket, StatusLogger logger);

  // Codes: 0, the socket's error number, or -(id) - ErrSendTimeoutBase when the
  // socket could not be written within 50 ms (id: the request's own).
  void SendTcpRequest(std::uint8_t unit, std::uint8_t functionCode, std::uint16_t registerNo,
                      std::uint16_t countOrData, bool echo);
  // Reads frame after frame until one carries the last request's transaction
  // identifier (a frame is 6 + its length field, at most 512 bytes); frames
  // with another are dropped, and what follows the answer stays on the socket.
  // Codes: 0; the socket's error number (104 when the peer closed), with
  // ReplyLength the read's result (0, or -1 on an error) unless part of the
  // frame had come; or -(id) - ErrReceiveTimeoutBase (id: the next request's)
  // when no answer is complete within TcpReplyTimeoutMs, with what came of it
  // so far, and when the answer comes from another unit or function, or its
  // byte count does not fit the request, with it.
  void ReceiveTcpReply();

  void Send(std::uint8_t device, std::uint8_t functionCode, std::uint16_t registerNo,
            std::uint16_t countOrData, bool echo) override {
    SendTcpRequest(device, functionCode, registerNo, countOrData, echo);
  }
  void Receive() override { ReceiveTcpReply(); }
  // Reads and drops whatever is waiting, waiting 50 ms for some when none is.
  void DropInput() override;
  bool IsRtu() const override { return false; }

 private:
  struct FrameRead {
    int length;          // bytes in ReplyBuffer, or the failed read's result
    std::int32_t error;  // 0 for a whole frame
  };

  // One frame into ReplyBuffer from position 1, within `deadline`.
  FrameRead ReadFrame(const Deadline& deadline);
  // Whether the frame of `length` bytes carries the last request's identifier.
  bool IsAnswerId(int length) const;
  // 0 when it answers the last request (unit, function, byte count), else the time-out code.
  std::int32_t JudgeAnswer(int length) const;
  std::span<const std::uint8_t> Frame(int length) const;

  platform::TcpSocket& socket_;
};

}  // namespace kqvx::link

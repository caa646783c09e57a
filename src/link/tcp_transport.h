#pragma once
// Modbus TCP for the TCP polling thread: 12-byte requests with a transaction
// identifier, and replies read up to the end of the frame their header announces.

#include <cstdint>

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
  // Reads until the frame is complete (6 + its length field, at most 512
  // bytes); what follows it stays on the socket. Codes: 0; the socket's error
  // number (104 when the peer closed), with ReplyLength the read's result (0,
  // or -1 on an error) unless part of the frame had come; or, when the frame
  // is not complete within TcpReplyTimeoutMs, -(id) - ErrReceiveTimeoutBase
  // with what came so far (id: the next request's).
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
  platform::TcpSocket& socket_;
};

}  // namespace kqvx::link

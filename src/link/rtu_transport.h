#pragma once
// Modbus RTU for the serial polling thread: 8-byte requests closed by a CRC, and
// replies gathered until the line has been quiet for 50 ms.

#include <cstddef>
#include <cstdint>

#include "link/transport.h"
#include "platform/serial_port.h"

namespace kqvx::link {

// How long a receive waits for the first byte of a reply: slow lines get longer.
std::int32_t RtuReplyTimeoutMs(int baudRate);
// How long the bytes of one reply may go on coming, from the first: the reply
// time-out plus the time the line takes for 1024 of its longest characters. A
// peer that never pauses is cut off there instead of holding the thread.
std::int32_t RtuGatherLimitMs(int baudRate);

class RtuTransport final : public Transport {
 public:
  // `port` is open and configured at `baudRate`, belongs to the thread and
  // outlives the transport.
  RtuTransport(platform::SerialPort& port, int baudRate, StatusLogger logger);

  // Codes: 0, the port's error number, or -(counter) - ErrSendTimeoutBase when
  // the port could not be written within 10 ms (counter: the request's own).
  void SendRtuRequest(std::uint8_t address, std::uint8_t functionCode, std::uint16_t registerNo,
                      std::uint16_t countOrData, bool echo);
  // Codes: 0; ErrRtuNoReply when no byte came within ReplyTimeoutMs; the error
  // number of the port's call that failed while gathering; -(counter) -
  // ErrReceiveTimeoutBase when the port signalled input but none could be read,
  // or when what came is not the last request's answer (another address or
  // function, another byte count); -(counter) - ErrBadCrcBase when what came is
  // no whole frame (wrong CRC, cut at a pause, or longer than 512 bytes). The
  // bytes are kept as they came. Counter: the next request's.
  void ReceiveRtuReply();

  void Send(std::uint8_t device, std::uint8_t functionCode, std::uint16_t registerNo,
            std::uint16_t countOrData, bool echo) override {
    SendRtuRequest(device, functionCode, registerNo, countOrData, echo);
  }
  void Receive() override { ReceiveRtuReply(); }
  // Reads and drops one packet, waiting at most 50 ms for it.
  void DropInput() override;
  bool IsRtu() const override { return true; }

 private:
  struct Gathered {
    std::size_t arrived;  // bytes read in all, also those past MaxReplyLength
    int error;            // of the call that ended the gathering by failing, else 0
  };

  Gathered GatherReply();
  std::int32_t GatherResult(const Gathered& gathered) const;

  platform::SerialPort& port_;
  std::int32_t gatherLimitMs_;
};

}  // namespace kqvx::link

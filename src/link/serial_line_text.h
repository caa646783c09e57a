#pragma once
// The RTU connection line of the communication log.

#include <cstdint>
#include <string>

namespace kqvx::link {

struct TSerialLine {
  std::string Device;  // the device path in use
  std::int32_t BaudRate = 0;
  std::int32_t DataBits = 0;
  char Parity = 'N';
  std::int32_t StopBitsCode = 0;
  std::uint8_t DeviceAddress = 0;
};

// 0 "1", 1 "1.5", 2 "2"; any other code as its number.
std::string StopBitsText(std::int32_t stopBitsCode);

// "Connected... /dev/ttyUSB0 19200 8E1.5 Dev 3".
std::string SerialConnectionLine(const TSerialLine& line);

}  // namespace kqvx::link

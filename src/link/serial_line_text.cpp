/*
 * Builds the RTU connection line of the communication log from the serial line's settings, writing
 * the stop-bit code as its usual text.
 */
#include "link/serial_line_text.h"

#include "link/num_text.h"

namespace kqvx::link {

std::string StopBitsText(std::int32_t stopBitsCode) {
  switch (stopBitsCode) {
    case 0:
      return "1";
    case 1:
      return "1.5";
    case 2:
      return "2";
    default:
      // An unknown code still shows as its number instead of leaving the field empty.
      return IntToText(stopBitsCode);
  }
}

std::string SerialConnectionLine(const TSerialLine& line) {
  return "Connected... " + line.Device + " " + IntToText(line.BaudRate) + " " +
         IntToText(line.DataBits) + line.Parity + StopBitsText(line.StopBitsCode) + " Dev " +
         IntToText(line.DeviceAddress);
}

}  // namespace kqvx::link

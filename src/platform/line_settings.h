#pragma once
// The settings of a serial line and how they become terminal attributes.

#include <termios.h>

namespace kqvx::platform {

struct LineSettings {
  int baud = 9600;
  int dataBits = 8;       // 5 to 8
  char parity = 'N';      // 'N' none, 'O' odd, 'E' even, in either letter case
  int stopBitsCode = 0;   // 0 one stop bit; 1 (one and a half) and 2 two stop bits
  bool softFlow = false;  // XON/XOFF
  bool hardFlow = false;  // RTS/CTS
};

// Puts `tio` into raw mode (no echo, no line editing, no character
// translation) with the speed, character format and flow control of `line`.
// A stop-bits code other than 0, 1 and 2 gives one stop bit. Returns 0, or
// EINVAL for a speed, a number of data bits or a parity that the line cannot
// take; `tio` is then left as it was.
int SetLineSettings(termios& tio, const LineSettings& line);

}  // namespace kqvx::platform

/*
 * Turns the numeric baud rate, data bits and parity letter of a LineSettings into termios codes.
 * Only once all three are known does it make the terminal raw and set the speed, character format
 * and flow-control bits.
 */
#include "platform/line_settings.h"

#include <cctype>
#include <cerrno>
#include <optional>
#include <utility>

namespace kqvx::platform {
namespace {

// Only the listed rates are accepted: 14400, for example, gives nullopt rather than the nearest
// speed, because a speed_t code is not the rate itself.
std::optional<speed_t> SpeedCode(int baud) {
  static constexpr std::pair<int, speed_t> kSpeeds[] = {
      {50, B50},           {75, B75},           {110, B110},         {134, B134},
      {150, B150},         {200, B200},         {300, B300},         {600, B600},
      {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
      {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
      {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
      {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
      {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
      {3500000, B3500000}, {4000000, B4000000}};
  for (const auto& [rate, code] : kSpeeds) {
    if (rate == baud) {
      return code;
    }
  }
  return std::nullopt;
}

std::optional<tcflag_t> SizeFlag(int dataBits) {
  switch (dataBits) {
    case 5:
      return CS5;
    case 6:
      return CS6;
    case 7:
      return CS7;
    case 8:
      return CS8;
    default:
      return std::nullopt;
  }
}

std::optional<tcflag_t> ParityFlags(char parity) {
  // The unsigned char cast keeps negative chars valid for toupper, so 'e' and 'E' both give even
  // parity.
  switch (std::toupper(static_cast<unsigned char>(parity))) {
    case 'N':
      return tcflag_t{0};
    case 'E':
      return tcflag_t{PARENB};
    case 'O':
      return tcflag_t{PARENB | PARODD};
    default:
      return std::nullopt;
  }
}

}  // namespace

int SetLineSettings(termios& tio, const LineSettings& line) {
  const auto speed = SpeedCode(line.baud);
  const auto size = SizeFlag(line.dataBits);
  const auto parity = ParityFlags(line.parity);
  // Every lookup runs before the first write to tio, which is what keeps tio unchanged on EINVAL.
  if (!speed || !size || !parity) {
    return EINVAL;
  }
  ::cfmakeraw(&tio);
  ::cfsetispeed(&tio, *speed);
  ::cfsetospeed(&tio, *speed);
  // These bits are cleared first so none survive from earlier settings; a previous odd parity, two
  // stop bits and RTS/CTS leave no PARODD, CSTOPB or CRTSCTS behind.
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  tio.c_cflag |= *size | *parity | CLOCAL | CREAD;
  if (line.stopBitsCode == 1 || line.stopBitsCode == 2) {
    tio.c_cflag |= CSTOPB;  // the line knows no one and a half
  }
  if (line.hardFlow) {
    tio.c_cflag |= CRTSCTS;
  }
  // XON/XOFF is cleared even when softFlow is off, and IXANY is never set again.
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (line.softFlow) {
    tio.c_iflag |= IXON | IXOFF;
  }
  // VMIN 1 with VTIME 0 makes a blocking read wait for at least one byte, with no timer.
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  return 0;
}

}  // namespace kqvx::platform

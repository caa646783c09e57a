#pragma once
// A serial port used by the RTU polling thread.
//
// While open, the port holds the device's lock file, its descriptor and the
// terminal settings it found; each is released on every way out, in the
// reverse order. The descriptor stays non-blocking: reads take only what is
// there, and writes wait with poll() until the line has taken everything.
// Every operation keeps the system's error number of what it did (0 on
// success) for LastError(); those numbers are what the link reports.
// The calls that move bytes are virtual, so that the fuzz tests can put a
// scripted line in the port's place.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/line_settings.h"
#include "platform/lock_file.h"
#include "platform/saved_termios.h"
#include "platform/unique_fd.h"

namespace kqvx::platform {

class SerialPort {
public:
  // Every wait of the port also watches `endFd` (unless -1), the descriptor
  // that turns readable once the port's thread is told to end: the wait then
  // throws WaitEnded.
  explicit SerialPort(int endFd = -1) : endFd_(endFd) {}
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;
  virtual ~SerialPort() = default;

  // Opens the device `path` ("COMn" stands for /dev/ttyS(n - 1)) after taking
  // its lock file, and raises RTS and DTR. Closes an earlier port first.
  // Returns the error number: EEXIST when the device is locked, ENOTTY when it
  // is no terminal, the system's own for the rest; a failed open holds nothing.
  int Open(const std::string& path);
  // Raw mode with the given speed, data bits, parity ('N', 'O', 'E'),
  // stop-bits code (0 one; 1 and 2 two) and flow control. Returns the error
  // number: EBADF (9) when the port is not open, EINVAL for settings the line
  // cannot take.
  int Configure(int baud, int dataBits, char parity, int stopBitsCode, bool softFlow,
                bool hardFlow);

  // True once input is waiting (or the line failed), within `ms`. Throws
  // WaitEnded once the thread is told to end, as every wait below.
  virtual bool WaitReadable(int ms);
  // True once the line can take output (or failed), within `ms`.
  virtual bool WaitWritable(int ms);
  // The number of input bytes waiting to be read; 0 on an error.
  virtual int WaitingBytes();
  // The input waiting now, after waiting up to `waitMs` for some when none is
  // there. Empty when nothing came (no error) or on an error.
  virtual std::vector<std::uint8_t> ReadPacket(int waitMs);
  // Writes all of `bytes`. Returns the error number (0 when all was written).
  virtual int Write(std::span<const std::uint8_t> bytes);
  // Reads and drops one packet of input, waiting at most `waitMs` for it.
  void DropInput(int waitMs) { ReadPacket(waitMs); }
  // Lets `ms` pass, as between the packets of one reply.
  void Pause(std::uint32_t ms);

  // The device path of the last Open, with "COMn" resolved.
  const std::string& DevicePath() const { return devicePath_; }
  virtual int LastError() const { return lastError_; }
  // Puts the terminal settings back, closes the device, removes our lock file.
  void Close();

private:
  int OpenDevice();
  int ConfigureLine(const LineSettings& line);
  bool Await(short events, int ms);

  int endFd_;
  // Declared in the order of taking, so that they are released in reverse.
  LockFile lock_;
  UniqueFd fd_;
  SavedTermios savedSettings_;
  std::string devicePath_;
  int lastError_ = 0;
};

}  // namespace kqvx::platform

/*
 * Opens a serial device under a lock file, remembers its terminal settings, and reads, writes and
 * waits on the descriptor. Open resolves the path, takes the lock, then opens the device. Close
 * undoes these steps in reverse.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/device_path.h"
#include "platform/fd_wait.h"
#include "platform/retry_eintr.h"
#include "platform/write_all.h"

namespace kqvx::platform {

int SerialPort::Open(const std::string& path) {
  // Closing first means a reopen never holds two locks or leaves an earlier device's settings
  // unrestored.
  Close();
  devicePath_ = ResolveDevicePath(path);
  lastError_ = lock_.Acquire(LockFilePath(devicePath_));
  if (lastError_ == 0) {
    lastError_ = OpenDevice();
  }
  // A failure after the lock was taken still closes, so no lock file stays behind for a port that
  // did not open.
  if (lastError_ != 0) {
    Close();
  }
  return lastError_;
}

int SerialPort::OpenDevice() {
  fd_.Reset(RetryOnEintr(
      [&] { return ::open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); }));
  if (!fd_.Valid()) {
    return errno;
  }
  if (::isatty(fd_.Get()) == 0) {
    return ENOTTY;
  }
  // The saved settings are what Close later puts back on the device.
  if (const int error = savedSettings_.Save(fd_.Get()); error != 0) {
    return error;
  }
  // Devices without modem lines (pseudo terminals, some adapters) refuse this;
  // the port works without them, so that is no reason to fail.
  const int lines = TIOCM_RTS | TIOCM_DTR;
  ::ioctl(fd_.Get(), TIOCMBIS, &lines);
  return 0;
}

int SerialPort::Configure(int baud, int dataBits, char parity, int stopBitsCode, bool softFlow,
                          bool hardFlow) {
  lastError_ = ConfigureLine({baud, dataBits, parity, stopBitsCode, softFlow, hardFlow});
  return lastError_;
}

int SerialPort::ConfigureLine(const LineSettings& line) {
  termios tio{};
  if (::tcgetattr(fd_.Get(), &tio) != 0) {
    return errno;  // EBADF when the port is not open
  }
  if (const int error = SetLineSettings(tio, line); error != 0) {
    return error;
  }
  return RetryOnEintr([&] { return ::tcsetattr(fd_.Get(), TCSANOW, &tio); }) == 0 ? 0 : errno;
}

bool SerialPort::WaitReadable(int ms) { return Await(POLLIN, ms); }

bool SerialPort::WaitWritable(int ms) { return Await(POLLOUT, ms); }

bool SerialPort::Await(short events, int ms) {
  return WaitForFd(fd_.Get(), events, ms, lastError_, endFd_);
}

// An ended wait unwinds by throwing WaitEnded instead of returning a value.
void SerialPort::Pause(std::uint32_t ms) {
  if (!SleepUnlessEnded(ms, endFd_)) {
    throw WaitEnded();
  }
}

int SerialPort::WaitingBytes() {
  int count = 0;
  if (::ioctl(fd_.Get(), FIONREAD, &count) != 0) {
    lastError_ = errno;
    return 0;
  }
  lastError_ = 0;
  return count;
}

std::vector<std::uint8_t> SerialPort::ReadPacket(int waitMs) {
  // Bytes already waiting skip the poll; nothing arriving within waitMs gives an empty packet.
  if (WaitingBytes() == 0 && !WaitReadable(waitMs)) {
    return {};
  }
  // A hang-up shows as readable with nothing waiting; a read of one byte
  // then reports it.
  std::vector<std::uint8_t> packet(static_cast<std::size_t>(std::max(WaitingBytes(), 1)));
  const ssize_t count =
      RetryOnEintr([&] { return ::read(fd_.Get(), packet.data(), packet.size()); });
  if (count < 0) {
    // The descriptor is non-blocking, so EAGAIN means nothing was there; this gives an empty
    // packet with lastError_ 0.
    lastError_ = errno == EAGAIN ? 0 : errno;
    return {};
  }
  lastError_ = 0;
  // The read may return fewer bytes than counted, and 0 at hang-up gives an empty packet.
  packet.resize(static_cast<std::size_t>(count));
  return packet;
}

int SerialPort::Write(std::span<const std::uint8_t> bytes) {
  lastError_ = WriteAll(fd_.Get(), bytes, ::write);
  return lastError_;
}

void SerialPort::Close() {
  // Settings are restored while the descriptor is still open, and the lock goes last.
  savedSettings_.Restore();
  fd_.Reset();
  lock_.Release();
}

}  // namespace kqvx::platform

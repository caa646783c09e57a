/*
 * Tests `SerialPort` against a pseudo-terminal pair: the port opens the slave's path while the
 * test reads and writes the master end. The tests cover raw transfer of bytes a cooked terminal
 * would alter, waits with timeouts, and waits ended through an eventfd. They also cover lock files
 * that hold the owner's process id, the takeover of locks whose process is gone, and the restoring
 * of terminal settings on `Close`. Failures come back as errno values, and `LastError` keeps the
 * latest one.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device_path.h"
#include "platform/fd_wait.h"
#include "platform/serial_port.h"
#include "platform/unique_fd.h"
#include "platform/write_all.h"
#include "support/pty_pair.h"
#include "support/read_bytes.h"
#include "support/unprivileged_child.h"

namespace kqvx::test {
namespace {

using platform::SerialPort;
using Bytes = std::vector<std::uint8_t>;

// Each wait that should succeed gets this bound, so a failing test stops instead of hanging.
constexpr int kBoundMs = 5000;  // only ever reached when something is broken
// Bytes that a cooked terminal would translate, swallow or echo.
const Bytes kAwkwardBytes{0x0D, 0x0A, 0x11, 0x13, 0x03, 0x7F, 0x00, 0xFF, 0x04};

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

std::string Contents(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// Line editing, echo, flow control and newline translation, as a fresh terminal has them.
void MakeCooked(int fd) {
  termios tio{};
  ASSERT_EQ(::tcgetattr(fd, &tio), 0);
  // The slave is made cooked before `Open`, so the bytes arrive unchanged only if `Configure`
  // really makes the line raw.
  tio.c_iflag |= ICRNL | IXON;
  tio.c_oflag |= OPOST | ONLCR;
  tio.c_lflag |= ICANON | ECHO | ISIG;
  ASSERT_EQ(::tcsetattr(fd, TCSANOW, &tio), 0);
}

class SerialPortTest : public testing::Test {
protected:
  // Everything the port reads until `count` bytes have come.
  Bytes ReadFromPort(SerialPort& port, std::size_t count) {
    Bytes received;
    // Bytes can arrive split over several packets, so packets are collected until `count` bytes
    // are in or a wait times out.
    while (received.size() < count && port.WaitReadable(kBoundMs)) {
      // A readable port must report at least one waiting byte.
      EXPECT_GT(port.WaitingBytes(), 0);
      const Bytes packet = port.ReadPacket(0);
      received.insert(received.end(), packet.begin(), packet.end());
    }
    return received;
  }

  PtyPair pty_;
  // `pty_` is declared first, so it exists when this member is initialised from its slave path.
  const std::string lockPath_ = platform::LockFilePath(pty_.SlavePath());
};

TEST_F(SerialPortTest, OpenedAndConfiguredPortCarriesRawBytesBothWays) {
  MakeCooked(pty_.SlaveFd());
  SerialPort port;
  ASSERT_EQ(port.Open(pty_.SlavePath()), 0);
  EXPECT_EQ(port.DevicePath(), pty_.SlavePath());
  // 9600 baud, 8 data bits, no parity, stop-bit code 0, no software and no hardware flow control.
  ASSERT_EQ(port.Configure(9600, 8, 'N', 0, false, false), 0);
  EXPECT_EQ(port.LastError(), 0);

  ASSERT_EQ(platform::WriteAll(pty_.MasterFd(), kAwkwardBytes, ::write), 0);
  EXPECT_EQ(ReadFromPort(port, kAwkwardBytes.size()), kAwkwardBytes);
  EXPECT_EQ(port.LastError(), 0);

  EXPECT_TRUE(port.WaitWritable(kBoundMs));
  EXPECT_EQ(port.Write(kAwkwardBytes), 0);
  EXPECT_EQ(ReadBytes(pty_.MasterFd(), kAwkwardBytes.size(), kBoundMs), kAwkwardBytes);
}

TEST_F(SerialPortTest, QuietLineGivesEmptyPacketsWithoutError) {
  SerialPort port;
  ASSERT_EQ(port.Open(pty_.SlavePath()), 0);
  // A zero timeout only polls.
  EXPECT_FALSE(port.WaitReadable(0));
  EXPECT_EQ(port.WaitingBytes(), 0);
  // On a quiet line the read times out with an empty packet, and a timeout is no error, so
  // `LastError` stays 0.
  EXPECT_TRUE(port.ReadPacket(10).empty());
  EXPECT_EQ(port.LastError(), 0);
}

TEST_F(SerialPortTest, DropInputDropsOnePacket) {
  SerialPort port;
  ASSERT_EQ(port.Open(pty_.SlavePath()), 0);
  ASSERT_EQ(platform::WriteAll(pty_.MasterFd(), kAwkwardBytes, ::write), 0);
  ASSERT_TRUE(port.WaitReadable(kBoundMs));
  // `DropInput` drops one packet per call, so it repeats until no bytes wait.
  while (port.WaitingBytes() > 0) {
    port.DropInput(0);
  }
  EXPECT_FALSE(port.WaitReadable(0));
}

// Told to end, the port's thread waits for nothing more: each wait gives up
// at once, also one whose own descriptor is ready (writable, or with input).
TEST_F(SerialPortTest, EveryWaitGivesUpOnceItsThreadIsToldToEnd) {
  // The eventfd stands in for the thread's end descriptor: writing a nonzero count to it makes it
  // readable.
  const platform::UniqueFd end(::eventfd(0, EFD_CLOEXEC));
  SerialPort port(end.Get());
  ASSERT_EQ(port.Open(pty_.SlavePath()), 0);
  ASSERT_EQ(platform::WriteAll(pty_.MasterFd(), kAwkwardBytes, ::write), 0);
  ASSERT_TRUE(port.WaitReadable(kBoundMs));
  const std::uint64_t one = 1;  // what Thread::Terminate() writes
  ASSERT_EQ(::write(end.Get(), &one, sizeof one), static_cast<ssize_t>(sizeof one));
  // Input is waiting, yet the wait still throws, because the end descriptor wins.
  EXPECT_THROW(port.WaitReadable(kBoundMs), platform::WaitEnded);
  EXPECT_THROW(port.WaitWritable(kBoundMs), platform::WaitEnded);
  EXPECT_THROW(port.Pause(kBoundMs), platform::WaitEnded);
  // Input that waits is read without a wait; on the empty line, reads wait.
  EXPECT_EQ(port.ReadPacket(kBoundMs), kAwkwardBytes);
  EXPECT_THROW(port.ReadPacket(kBoundMs), platform::WaitEnded);
  EXPECT_THROW(port.DropInput(kBoundMs), platform::WaitEnded);
}

TEST_F(SerialPortTest, OpenHoldsALockFileWithOurProcessId) {
  SerialPort port;
  ASSERT_EQ(port.Open(pty_.SlavePath()), 0);
  char expected[16];
  // The expected content is the process id right-aligned in ten columns plus a newline, which fits
  // the 16-byte buffer.
  std::snprintf(expected, sizeof expected, "%10d\n", static_cast<int>(::getpid()));
  EXPECT_EQ(Contents(lockPath_), expected);
}

TEST_F(SerialPortTest, LockFileGoesWithCloseAndWithDestruction) {
  {
    SerialPort port;
    ASSERT_EQ(port.Open(pty_.SlavePath()), 0);
    ASSERT_TRUE(Exists(lockPath_));
    port.Close();
    EXPECT_FALSE(Exists(lockPath_));
    // `Close` released both the lock and the device, so a second open on the same object succeeds.
    ASSERT_EQ(port.Open(pty_.SlavePath()), 0);  // the port can be opened again
  }
  // The destructor removes the lock of a port that is still open.
  EXPECT_FALSE(Exists(lockPath_));
}

TEST_F(SerialPortTest, ForeignLockRefusesOpenAndStays) {
  // Process 1 always lives, so its lock is no stale one.
  std::ofstream(lockPath_) << "         1\n";
  SerialPort port;
  // The open fails with `EEXIST` and stores it in `LastError`. The port stays closed, so
  // `Configure` fails on the descriptor.
  EXPECT_EQ(port.Open(pty_.SlavePath()), EEXIST);
  EXPECT_EQ(port.LastError(), EEXIST);
  EXPECT_EQ(port.Configure(9600, 8, 'N', 0, false, false), EBADF);
  EXPECT_EQ(port.LastError(), 9);
  // This `Close` is on a port that never opened.
  port.Close();
  // An ordinary user may not even signal process 1: that says it lives all the same.
  EXPECT_EQ(RunUnprivileged([&] { return SerialPort().Open(pty_.SlavePath()); }, kBoundMs),
            EEXIST);
  // The refused opens left the foreign lock as it was.
  EXPECT_EQ(Contents(lockPath_), "         1\n");
  ::unlink(lockPath_.c_str());
}

TEST_F(SerialPortTest, LockOfAProcessThatIsGoneIsTakenOver) {
  // The child exits at once and is reaped, so its process id names no live process when the lock
  // is written.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::_exit(0);
  }
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  // The stale lock uses the same ten-column layout that `Open` writes.
  std::ofstream(lockPath_) << std::setw(10) << child << "\n";
  SerialPort port;
  ASSERT_EQ(port.Open(pty_.SlavePath()), 0);
  // The stale lock was replaced by one holding our own process id.
  EXPECT_EQ(std::stol(Contents(lockPath_)), ::getpid());
}

TEST_F(SerialPortTest, SecondOpenIsRefusedWhileTheFirstHoldsThePort) {
  SerialPort first;
  SerialPort second;
  ASSERT_EQ(first.Open(pty_.SlavePath()), 0);
  EXPECT_EQ(second.Open(pty_.SlavePath()), EEXIST);
  EXPECT_TRUE(Exists(lockPath_));  // the refused open took nothing from the first
  // The first port still writes after the refused open.
  EXPECT_EQ(first.Write(kAwkwardBytes), 0);
  first.Close();
  // Once the first port has closed and released the lock, the second may open.
  EXPECT_EQ(second.Open(pty_.SlavePath()), 0);
}

TEST_F(SerialPortTest, ClosePutsTheTerminalSettingsBack) {
  termios before{};
  ASSERT_EQ(::tcgetattr(pty_.SlaveFd(), &before), 0);
  SerialPort port;
  ASSERT_EQ(port.Open(pty_.SlavePath()), 0);
  // 19200 baud, 7 data bits, even parity, stop-bit code 2, software flow control on and hardware
  // flow control off.
  ASSERT_EQ(port.Configure(19200, 7, 'E', 2, true, false), 0);
  termios during{};
  ASSERT_EQ(::tcgetattr(pty_.SlaveFd(), &during), 0);
  EXPECT_EQ(::cfgetospeed(&during), B19200);
  port.Close();
  termios after{};
  ASSERT_EQ(::tcgetattr(pty_.SlaveFd(), &after), 0);
  // `Close` must restore the settings the terminal had before `Open`, compared byte for byte.
  EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
}

TEST_F(SerialPortTest, ClosedPortReportsBadDescriptor) {
  SerialPort port;
  EXPECT_EQ(port.Configure(9600, 8, 'N', 0, false, false), 9);
  EXPECT_EQ(port.Write(kAwkwardBytes), EBADF);
  // On a closed port the wait reports false rather than throwing, and records `EBADF`.
  EXPECT_FALSE(port.WaitReadable(0));
  EXPECT_EQ(port.LastError(), EBADF);
  EXPECT_TRUE(port.ReadPacket(0).empty());
  EXPECT_EQ(port.LastError(), EBADF);
}

TEST_F(SerialPortTest, UnknownSpeedIsRefused) {
  SerialPort port;
  ASSERT_EQ(port.Open(pty_.SlavePath()), 0);
  EXPECT_EQ(port.Configure(12345, 8, 'N', 0, false, false), EINVAL);
  EXPECT_EQ(port.LastError(), EINVAL);
}

// Opening something that is no usable terminal fails cleanly and leaves no lock.
void ExpectRefusedWithoutLock(const std::string& path, int expected) {
  SerialPort port;
  EXPECT_EQ(port.Open(path), expected);
  // After the failed open the port holds no descriptor.
  EXPECT_EQ(port.Configure(9600, 8, 'N', 0, false, false), EBADF);
  // The lock must be gone after the failure, or never have been made.
  EXPECT_FALSE(Exists(platform::LockFilePath(path)));
}

TEST(SerialPortOpenTest, RegularFileIsNoTerminal) {
  std::string path = "/tmp/kqvx-io-test-XXXXXX";
  // `mkstemp` replaces the X's in place, and `path.data()` is writable.
  const int file = ::mkstemp(path.data());
  ASSERT_GE(file, 0);
  ::close(file);
  // The file exists but is no terminal, so `Open` gives `ENOTTY`.
  ExpectRefusedWithoutLock(path, ENOTTY);
  ::unlink(path.c_str());
}

TEST(SerialPortOpenTest, MissingDeviceIsRefused) {
  // A path that does not exist gives `ENOENT`, and no lock is left for it.
  ExpectRefusedWithoutLock("/dev/kqvx-no-such-device", ENOENT);
}

}  // namespace
}  // namespace kqvx::test

// The program itself over RTU at 4800 baud, where every receive waits 2 s,
// against an instrument that never answers: Disconnect! during identification
// ends the thread at once, and a Connect! right after it opens the port (the
// old thread no longer holds its lock file).

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link_program_fixture.h"
#include "platform/device_path.h"
#include "support/pty_pair.h"
#include "support/read_bytes.h"
#include "support/x_test_input.h"

namespace kqvx::test {
namespace {

constexpr std::size_t kRequestLength = 8;
constexpr std::uint16_t kNamesRegister = 1888;  // the first request of identification
constexpr int kBoundMs = 15000;

// The start register of the next request that the program sends on the line.
std::optional<std::uint16_t> NextRequestStart(const PtyPair& line) {
  const std::vector<std::uint8_t> request = ReadBytes(line.MasterFd(), kRequestLength, kBoundMs);
  if (request.size() != kRequestLength) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(request[2] << 8 | request[3]);
}

// What waits unread on the program's side of the line. Bytes written on the
// far side reach it a moment later; the poll waits for that (and does not read).
int UnreadInput(const PtyPair& line) {
  pollfd entry{line.SlaveFd(), POLLIN, 0};
  ::poll(&entry, 1, kBoundMs);
  int count = -1;
  ::ioctl(line.SlaveFd(), FIONREAD, &count);
  return count;
}

TEST_F(LinkProgramTest, DisconnectDuringIdentificationOverRtuEndsTheThreadAtOnce) {
  const PtyPair line;
  const std::string lockFile = platform::LockFilePath(line.SlavePath());
  Start({"-r", "-p", line.SlavePath(), "-b", "4800"});
  const ::Window window = display.WaitForWindow(program->Pid(), std::nullopt, kBound);
  ASSERT_NE(window, None) << program->Errors();
  XTestInput input;
  input.Focus(window);

  // The first request has gone out: the thread waits 2 s for its answer. Told
  // to end now, it gives up that wait: bytes that come once the window shows
  // the disconnect are still unread when it has let go of the port. Had it
  // gone on waiting, it would have taken them.
  ASSERT_EQ(NextRequestStart(line), kNamesRegister) << program->Errors();
  input.PressChords(kDisconnectWhileConnectingChords);
  ASSERT_NE(WaitForCaption("Disconnected..."), None) << program->Errors();
  const std::vector<std::uint8_t> late = {0x01, 0x04, 0x50, 0x00, 0x00};
  ASSERT_EQ(::write(line.MasterFd(), late.data(), late.size()), static_cast<ssize_t>(late.size()));
  ASSERT_TRUE(WaitFor([&] { return ::access(lockFile.c_str(), F_OK) != 0; }))
      << "the thread still holds the port";
  EXPECT_EQ(UnreadInput(line), static_cast<int>(late.size())) << "the thread went on waiting";
  EXPECT_TRUE(ReadBytes(line.MasterFd(), kRequestLength, 0).empty()) << "it went on sending";

  // Disconnect! and Connect! at once, during the next identification: the new
  // thread opens the port and begins its own identification, while the old
  // one sends nothing more.
  input.PressChords(kConnectChords);
  ASSERT_EQ(NextRequestStart(line), kNamesRegister) << program->Errors();
  input.PressChords(kDisconnectWhileConnectingChords);
  input.PressChords(kConnectChords);
  EXPECT_EQ(NextRequestStart(line), kNamesRegister) << program->Errors();

  kill(program->Pid(), SIGTERM);
  ExpectExitStatus(0);
}

}  // namespace
}  // namespace kqvx::test

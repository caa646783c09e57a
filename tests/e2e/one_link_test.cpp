// The program itself against a slow instrument (each answer comes 0.45 s after
// its request), as an impatient user drives it: Disconnect! while a poll waits
// for its answer, then Connect! twice in a row, the second while the first
// still handles the end of the old link. One link comes of it: at no moment
// are two connections open, relay commands go out on that link alone, and
// once it is disconnected nothing polls any more.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "link_program_fixture.h"
#include "support/numbered_peer.h"
#include "support/x_test_input.h"

namespace kqvx::test {
namespace {

constexpr std::chrono::milliseconds kReplyDelay{450};
constexpr std::uint8_t kWriteSingleCoil = 5;
// The relay menu opens on its first item, DO1.
const std::vector<std::vector<KeySym>> kSwitchRelay1Chords = {{XK_Alt_L, XK_r}, {XK_Return}};

std::size_t CoilWrites(const NumberedPeer::Requests& requests) {
  return static_cast<std::size_t>(
      std::count_if(requests.begin(), requests.end(), [](const NumberedPeer::Request& served) {
        return served.request.function == kWriteSingleCoil;
      }));
}

TEST_F(LinkProgramTest, ASecondConnectWhileTheFirstWaitsMakesNoSecondLink) {
  NumberedPeer peer(kReplyDelay);
  const ::Window window = StartOverTcp(peer.Port());
  ASSERT_NE(window, None) << program->Errors();
  XTestInput input;
  input.Focus(window);

  const std::size_t served = peer.Served().size();
  ASSERT_TRUE(
      peer.WaitUntil([&](const auto& requests) { return requests.size() > served; }, kBound));
  input.PressChords(kDisconnectWhileConnectedChords);  // the request's answer is still 0.45 s away
  ASSERT_NE(WaitForCaption("Disconnected..."), None) << program->Errors();
  input.PressChords(kConnectChords);
  input.PressChords(kConnectChords);
  ASSERT_NE(WaitForCaption(kTitle), None) << program->Errors();

  for (std::size_t sent = 1; sent <= 3; ++sent) {
    input.PressChords(kSwitchRelay1Chords);
    ASSERT_TRUE(
        peer.WaitUntil([&](const auto& requests) { return CoilWrites(requests) >= sent; }, kBound))
        << program->Errors();
  }
  const NumberedPeer::Requests requests = peer.Served();
  for (const NumberedPeer::Request& request : requests) {
    if (request.request.function == kWriteSingleCoil) {
      EXPECT_EQ(request.connection, requests.back().connection) << "a relay on another link";
    }
  }

  input.PressChords(kDisconnectWhileConnectedChords);
  ASSERT_NE(WaitForCaption("Disconnected..."), None) << program->Errors();
  EXPECT_TRUE(WaitFor([&] { return peer.OpenNow() == 0; })) << "a connection still polls";
  EXPECT_EQ(peer.MostOpenAtOnce(), 1);
  kill(program->Pid(), SIGTERM);
  ExpectExitStatus(0);
  EXPECT_EQ(program->Errors().find("AddressSanitizer"), std::string::npos) << program->Errors();
}

}  // namespace
}  // namespace kqvx::test

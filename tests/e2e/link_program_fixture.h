#pragma once
// Fixture: the program itself, started with -c (and saving off) against the
// simulator, and waits for its window caption.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "child_process.h"
#include "x_client.h"

namespace kqvx::test {

using std::chrono::seconds;

constexpr seconds kBound{15};
const std::string kTitle = "Plant A";

// Menu commands sent to one window (XClient::PressKeys). F10 opens the menu
// bar's first menu, Device; the arrow keys move over its enabled items only:
// Connect! (enabled until a link is up), Disconnect!, ...
const std::vector<KeySym> kConnectKeys = {XK_F10, XK_Down, XK_Return};
const std::vector<KeySym> kDisconnectWhileConnectingKeys = {XK_F10, XK_Down, XK_Down, XK_Return};
const std::vector<KeySym> kDisconnectWhileConnectedKeys = kConnectKeys;

// Menu commands as a user types them (XTestInput::PressChords). A menu opened
// by its access key comes with its first enabled item chosen. Connect! is the
// Device menu's first item, enabled until a link is up; Disconnect! the next.
const std::vector<std::vector<KeySym>> kConnectChords = {{XK_Alt_L, XK_d}, {XK_c}};
const std::vector<std::vector<KeySym>> kDisconnectWhileConnectingChords = {
    {XK_Alt_L, XK_d}, {XK_Down}, {XK_Return}};
const std::vector<std::vector<KeySym>> kDisconnectWhileConnectedChords = {{XK_Alt_L, XK_d},
                                                                          {XK_Return}};

// For what nobody announces (a connect in the kernel's table, a file that
// goes): `holds` is asked again every few milliseconds, within the bound.
inline bool WaitFor(const std::function<bool()>& holds) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Presses `key` in `window` again until the process shows the box named
// `boxName` (a key that comes before the window takes the keyboard is lost);
// None when it does not within the bound.
inline ::Window PressUntilBox(XClient& display, pid_t pid, ::Window window, KeySym key,
                              const std::string& boxName) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  ::Window box = None;
  while (box == None && std::chrono::steady_clock::now() < deadline) {
    display.PressKey(window, key, 0);
    box = display.WaitForWindow(pid, boxName, seconds(1));
  }
  return box;
}

class LinkProgramTest : public ::testing::Test {
 protected:
  void Start(const std::vector<std::string>& options, EnvironmentChanges environment = {}) {
    std::vector<std::string> arguments = {KQVX_LOGGER, "-c", "-t", kTitle, "-s", "-1"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    environment.emplace("HOME", ::testing::TempDir());
    program.emplace(arguments, environment);
  }

  // Starts the program on the simulator's TCP port; its window, once it shows.
  ::Window StartOverTcp(std::uint16_t port) {
    Start({"-a", "127.0.0.1", "-p", std::to_string(port)});
    return WaitForCaption(kTitle);
  }

  ::Window WaitForCaption(const std::string& caption, seconds bound = kBound) {
    return display.WaitForWindow(program->Pid(), caption, bound);
  }

  // Answers the close question No with Escape, pressed again until the box has
  // gone, for the same reason as below.
  void AnswerNo(::Window box) {
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    do {
      display.PressKey(box, XK_Escape, 0);
    } while (!display.WaitForWindowToGo(program->Pid(), box, std::chrono::seconds(1)) &&
             std::chrono::steady_clock::now() < deadline);
  }

  // Answers the close question Yes with Enter. A key that reaches the box
  // before it has taken the keyboard is lost, so it is pressed again until the
  // program has ended, within the bound.
  void AnswerYes(::Window box) {
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    do {
      display.PressKey(box, XK_Return, 0);
    } while (!program->WaitForExit(std::chrono::seconds(1)) &&
             std::chrono::steady_clock::now() < deadline);
  }

  void ExpectExitStatus(int expected) {
    const std::optional<int> status = program->WaitForExit(kBound);
    ASSERT_TRUE(status) << "still running";
    ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status << "\n" << program->Errors();
    EXPECT_EQ(WEXITSTATUS(*status), expected) << program->Errors();
  }

  XClient display;  // before the program, so the display does not start afresh
  std::optional<ChildProcess> program;
};

}  // namespace kqvx::test

// The program itself, told to disconnect while its connect waits for a host
// that does not answer, and to connect again at once, as a user who has
// noticed a wrong address does: the abandoned connect gives up at once, and
// the new link, once its host answers, is the one the window shows until
// Disconnect! ends it.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "link_program_fixture.h"
#include "support/instrument_simulator.h"
#include "support/silent_listener.h"

namespace kqvx::test {
namespace {

// The local ports of the connects towards `port` that wait for the answer to
// their SYN: the lines of /proc/net/tcp with that remote port in state 02.
std::vector<std::string> WaitingConnects(std::uint16_t port) {
  char remotePort[8];
  std::snprintf(remotePort, sizeof remotePort, ":%04X", port);
  std::vector<std::string> waiting;
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);  // the heading
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    if (state == "02" && remote.ends_with(remotePort)) {
      waiting.push_back(local);
    }
  }
  return waiting;
}

TEST_F(LinkProgramTest, AnAbandonedConnectGivesUpAndTheNextLinkStaysUp) {
  std::optional<SilentListener> silent(std::in_place);
  const auto port = static_cast<std::uint16_t>(std::stoi(silent->Port()));
  ASSERT_NE(port, 0);
  Start({"-a", "127.0.0.1", "-p", silent->Port()});
  const ::Window window = display.WaitForWindow(program->Pid(), std::nullopt, kBound);
  ASSERT_NE(window, None) << program->Errors();
  ASSERT_TRUE(WaitFor([&] { return WaitingConnects(port).size() == 1; }));
  const std::string abandoned = WaitingConnects(port).front();

  // Disconnect! and Connect! together: the window handles both before anything
  // the abandoned attempt posts once it gives up.
  std::vector<KeySym> keys = kDisconnectWhileConnectingKeys;
  keys.insert(keys.end(), kConnectKeys.begin(), kConnectKeys.end());
  display.Focus(window);
  display.PressKeys(window, keys);
  EXPECT_TRUE(WaitFor([&] {
    const std::vector<std::string> waiting = WaitingConnects(port);
    return waiting.size() == 1 && waiting.front() != abandoned;
  })) << "the abandoned connect still waits, or the new one never began";

  // The host answers now: the simulator joins the silent listener on its port
  // before that goes, so that the new connect's next SYN, whenever it comes,
  // finds a listener, never a closed port.
  InstrumentSimulator sim({.port = port, .sharesPort = true});
  sim.Start();
  silent.reset();
  ASSERT_NE(WaitForCaption(kTitle), None) << program->Errors();
  ASSERT_TRUE(sim.WaitForRequests(sim.Requests().size() + 2));
  EXPECT_EQ(display.NameOf(window), kTitle);

  display.PressKeys(window, kDisconnectWhileConnectedKeys);
  ASSERT_NE(WaitForCaption("Disconnected..."), None) << program->Errors();
  kill(program->Pid(), SIGTERM);
  ExpectExitStatus(0);
}

}  // namespace
}  // namespace kqvx::test

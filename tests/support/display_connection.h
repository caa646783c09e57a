#pragma once
// Connecting a test to the X display. The server of the test runs (Xvfb) starts
// afresh whenever its last client has gone, and resets the connections that
// come meanwhile; a test that connects just then tries again, within a bound.

#include <chrono>

namespace kqvx::test {

// Calls `connect` until it gives a connection (a true value) or ten seconds
// have passed; returns its last result.
template <class Connect>
auto ConnectToDisplay(Connect connect) -> decltype(connect()) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto connection = connect();
  while (!connection && std::chrono::steady_clock::now() < deadline) {
    connection = connect();
  }
  return connection;
}

}  // namespace kqvx::test

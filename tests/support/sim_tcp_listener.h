#pragma once
// The simulator's listening socket on the loopback address.

#include <cstdint>

#include "support/sim_fd.h"

namespace kqvx::test {

class SimTcpListener {
 public:
  // Listens on 127.0.0.1:`port`; port 0 lets the kernel choose. With `shared`
  // the port may be shared with other listeners that allow it (SO_REUSEPORT).
  // Throws std::system_error.
  explicit SimTcpListener(std::uint16_t port, bool shared = false);

  std::uint16_t Port() const { return port_; }
  // The next client, or an invalid fd when none came within `timeoutMs`.
  SimFd Accept(int timeoutMs);

 private:
  SimFd socket_;
  std::uint16_t port_ = 0;
};

}  // namespace kqvx::test

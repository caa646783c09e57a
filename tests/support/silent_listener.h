#pragma once
// A loopback listener that accepts nothing, with its backlog full: the SYN of
// a further connect is dropped, and the connect waits for the system's own
// time-out (about two minutes), as towards a host behind a firewall. A
// simulator may share its port (SO_REUSEPORT) before it closes, to take over
// the waiting connects as it goes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <string>

#include "platform/unique_fd.h"

namespace kqvx::test {

class SilentListener {
 public:
  SilentListener() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    const int on = 1;
    ::setsockopt(listener_.Get(), SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    // A backlog of 0 holds one connection: the filler's.
    if (::bind(listener_.Get(), raw, length) == 0 &&
        ::getsockname(listener_.Get(), raw, &length) == 0 && ::listen(listener_.Get(), 0) == 0 &&
        ::connect(filler_.Get(), raw, length) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  // "0" when it could not be made.
  std::string Port() const { return std::to_string(port_); }

 private:
  platform::UniqueFd listener_{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  platform::UniqueFd filler_{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  std::uint16_t port_ = 0;
};

}  // namespace kqvx::test

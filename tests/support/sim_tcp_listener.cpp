/*
 * Opens a TCP socket bound to the loopback address, learns its port and accepts clients one at a
 * time with a timeout; a failure while opening throws with the errno of the failing call.
 */
#include "support/sim_tcp_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <system_error>

namespace kqvx::test {
namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

SimTcpListener::SimTcpListener(std::uint16_t port, bool shared)
    : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  if (!socket_.Valid()) {
    Fail("simulator socket");
  }
  // SO_REUSEADDR lets a new listener bind the port while earlier connections on it still linger.
  const int on = 1;
  ::setsockopt(socket_.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (shared) {
    ::setsockopt(socket_.Get(), SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (::bind(socket_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    Fail("simulator bind");
  }
  if (::listen(socket_.Get(), 4) != 0) {
    Fail("simulator listen");
  }
  // With port 0 the kernel picks the port, so it is read back here for Port().
  socklen_t length = sizeof address;
  if (::getsockname(socket_.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    Fail("simulator getsockname");
  }
  port_ = ntohs(address.sin_port);
}

SimFd SimTcpListener::Accept(int timeoutMs) {
  // Waiting for readability first keeps accept4 from blocking past the timeout.
  if (!WaitReadable(socket_.Get(), timeoutMs)) {
    return SimFd();
  }
  SimFd client(::accept4(socket_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
  if (client.Valid()) {
    // Each part of a split reply must leave at once, not wait for the next.
    const int on = 1;
    ::setsockopt(client.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }
  return client;
}

}  // namespace kqvx::test

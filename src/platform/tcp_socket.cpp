#include "platform/tcp_socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "platform/fd_wait.h"
#include "platform/retry_eintr.h"
#include "platform/tcp_port_number.h"
#include "platform/write_all.h"

namespace kqvx::platform {
namespace {

ssize_t SendNoSignal(int fd, const void* data, std::size_t size) {
  return ::send(fd, data, size, MSG_NOSIGNAL);
}

}  // namespace

int TcpSocket::Connect(const std::string& host, const std::string& port) {
  Close();
  const std::optional<std::uint16_t> portNumber = TcpPortNumber(port);
  if (!portNumber) {
    lastError_ = kUnresolved;
    return lastError_;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const int resolved =
      ::getaddrinfo(host.c_str(), std::to_string(*portNumber).c_str(), &hints, &found);
  if (resolved != 0) {
    lastError_ = resolved == EAI_SYSTEM ? errno : kUnresolved;
    return lastError_;
  }
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, ::freeaddrinfo);
  // A name may stand for several addresses (IPv6 and IPv4): the first that
  // answers wins, and the last failure is the one reported.
  for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
    lastError_ = ConnectTo(*address);
    if (lastError_ == 0 || lastError_ == kEnded) {
      break;
    }
  }
  return lastError_;
}

// The connect runs without blocking, so that its wait can watch the end
// descriptor too; the connected socket blocks again, as the reads and writes expect.
int TcpSocket::ConnectTo(const addrinfo& address) {
  fd_.Reset(::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                     address.ai_protocol));
  if (!fd_.Valid()) {
    return errno;
  }
  if (lingerZero_) {
    ApplyLinger();
  }
  int error = 0;
  if (::connect(fd_.Get(), address.ai_addr, address.ai_addrlen) != 0) {
    error = errno == EINPROGRESS || errno == EINTR ? AwaitConnect() : errno;
  }
  const int flags = ::fcntl(fd_.Get(), F_GETFL);
  if (error == 0 && (flags < 0 || ::fcntl(fd_.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)) {
    error = errno;
  }
  if (error != 0) {
    fd_.Reset();
  }
  return error;
}

// The connect goes on in the background; its outcome shows once the socket is
// writable, after the system's own time-out at the latest.
int TcpSocket::AwaitConnect() {
  int error = 0;
  switch (WaitForFdOrEnd(fd_.Get(), POLLOUT, -1, error, endFd_)) {
    case WaitResult::kEnded:
      return kEnded;
    case WaitResult::kTimedOut:
      return error;  // the wait itself failed
    case WaitResult::kReady:
      break;
  }
  socklen_t size = sizeof error;
  if (::getsockopt(fd_.Get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
    return errno;
  }
  return error;
}

void TcpSocket::SetLingerZero() {
  lingerZero_ = true;
  lastError_ = fd_.Valid() ? ApplyLinger() : 0;
}

int TcpSocket::ApplyLinger() {
  const linger option{1, 0};
  return ::setsockopt(fd_.Get(), SOL_SOCKET, SO_LINGER, &option, sizeof option) == 0 ? 0 : errno;
}

bool TcpSocket::WaitWritable(int ms) { return Await(POLLOUT, ms); }

bool TcpSocket::WaitReadable(int ms) { return Await(POLLIN, ms); }

bool TcpSocket::Await(short events, int ms) {
  return WaitForFd(fd_.Get(), events, ms, lastError_, endFd_);
}

int TcpSocket::Send(std::span<const std::uint8_t> bytes) {
  lastError_ = WriteAll(fd_.Get(), bytes, SendNoSignal);
  return lastError_;
}

int TcpSocket::ReadOnce(std::span<std::uint8_t> buffer) {
  const ssize_t count =
      RetryOnEintr([&] { return ::recv(fd_.Get(), buffer.data(), buffer.size(), 0); });
  if (count < 0) {
    lastError_ = errno;
    return -1;
  }
  lastError_ = count == 0 ? kPeerClosed : 0;
  return static_cast<int>(count);
}

void TcpSocket::DrainInput(std::size_t maxBytes, int waitMs) {
  std::array<std::uint8_t, 1024> scratch{};
  for (int wait = waitMs; maxBytes > 0 && WaitReadable(wait); wait = 0) {
    const int count = ReadOnce(std::span(scratch).first(std::min(maxBytes, scratch.size())));
    if (count <= 0) {
      return;
    }
    maxBytes -= static_cast<std::size_t>(count);
  }
}

}  // namespace kqvx::platform

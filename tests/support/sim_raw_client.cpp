/*
 * Helpers that speak raw bytes to the simulator. Sockets and device descriptors come back as
 * SimFd, and requests are built with BuildAdu. Each read is preceded by a poll wait, so a silent
 * simulator ends in an empty result rather than a hang.
 */
#include "support/sim_raw_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

namespace kqvx::test {

SimFd ConnectLoopback(std::uint16_t port) {
  SimFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  // A failed socket call leaves -1, which makes connect fail too; either way an invalid SimFd
  // comes back.
  if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    socket.Reset();
  }
  return socket;
}

SimFd OpenDevice(const std::string& path) {
  // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal.
  return SimFd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
}

Bytes RequestFrame(Transport transport, std::uint8_t unit, std::uint8_t function,
                   std::uint16_t start, std::uint16_t countOrValue) {
  const auto high = [](std::uint16_t word) { return static_cast<std::uint8_t>(word >> 8); };
  const auto low = [](std::uint16_t word) { return static_cast<std::uint8_t>(word & 0xFF); };
  return BuildAdu(
      transport,
      {0x0102, unit, {function, high(start), low(start), high(countOrValue), low(countOrValue)}});
}

void WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) {
      return;
    }
    // A zero-byte write consumes nothing, and the loop tries again.
    bytes = bytes.subspan(written > 0 ? static_cast<std::size_t>(written) : 0);
  }
}

Bytes ReadOnce(int fd, int timeoutMs) {
  Bytes bytes(1024);
  // One read takes at most 1024 bytes. End of stream, a failed read and a time-out all give an
  // empty result.
  const ssize_t length = WaitReadable(fd, timeoutMs) ? ::read(fd, bytes.data(), bytes.size()) : 0;
  bytes.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return bytes;
}

Bytes ReadUpTo(int fd, std::size_t count, int timeoutMs) {
  Bytes bytes;
  while (bytes.size() < count) {
    // Each part waits `timeoutMs` afresh, and a part can carry the total past `count`.
    const Bytes part = ReadOnce(fd, timeoutMs);
    if (part.empty()) {
      break;
    }
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
  return bytes;
}

}  // namespace kqvx::test

/*
 * Reads into a `count`-byte buffer, waiting up to `timeoutMs` before each read, and trims the
 * buffer to what arrived.
 */
#include "support/read_bytes.h"

#include <poll.h>
#include <unistd.h>

#include "platform/fd_wait.h"
#include "platform/retry_eintr.h"

namespace kqvx::test {

std::vector<std::uint8_t> ReadBytes(int fd, std::size_t count, int timeoutMs) {
  std::vector<std::uint8_t> bytes(count);
  std::size_t received = 0;
  int error = 0;
  while (received < count && platform::WaitForFd(fd, POLLIN, timeoutMs, error)) {
    const ssize_t n = platform::RetryOnEintr(
        [&] { return ::read(fd, bytes.data() + received, count - received); });
    // End of stream (0) or a failed read ends the loop early, keeping the bytes read so far.
    if (n <= 0) {
      break;
    }
    received += static_cast<std::size_t>(n);
  }
  bytes.resize(received);
  return bytes;
}

}  // namespace kqvx::test

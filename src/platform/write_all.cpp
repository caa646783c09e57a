/*
 * Keeps calling the given write on the bytes still left, dropping whatever each call took, until
 * none are left or a call fails with something other than "try again".
 */
#include "platform/write_all.h"

#include <poll.h>

#include <cerrno>

#include "platform/fd_wait.h"
#include "platform/retry_eintr.h"

namespace kqvx::platform {

int WriteAll(int fd, std::span<const std::uint8_t> bytes, WriteCall write) {
  while (!bytes.empty()) {
    const ssize_t written = RetryOnEintr([&] { return write(fd, bytes.data(), bytes.size()); });
    if (written >= 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(written));
      continue;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      return errno;
    }
    int waitError = 0;
    // The descriptor is full for now: waits with no time limit, and without an end descriptor,
    // until it is writable again.
    if (!WaitForFd(fd, POLLOUT, -1, waitError)) {
      return waitError;
    }
  }
  return 0;
}

}  // namespace kqvx::platform

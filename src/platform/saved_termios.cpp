/*
 * Holds a borrowed descriptor with its attributes. Save first restores any earlier terminal, and
 * Restore resets fd_ so it acts only once.
 */
#include "platform/saved_termios.h"

#include <cerrno>

#include "platform/retry_eintr.h"

namespace kqvx::platform {

int SavedTermios::Save(int fd) {
  Restore();
  if (::tcgetattr(fd, &saved_) != 0) {
    return errno;
  }
  fd_ = fd;
  return 0;
}

void SavedTermios::Restore() {
  if (fd_ >= 0) {
    RetryOnEintr([&] { return ::tcsetattr(fd_, TCSANOW, &saved_); });
    fd_ = -1;
  }
}

}  // namespace kqvx::platform

#include "platform/unique_fd.h"

#include <unistd.h>

#include <utility>

namespace kqvx::platform {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  Reset(other.Release());
  return *this;
}

void UniqueFd::Reset(int fd) {
  if (fd_ >= 0 && fd_ != fd) {
    ::close(fd_);  // once only, even when interrupted (see retry_eintr.h)
  }
  fd_ = fd;
}

int UniqueFd::Release() { return std::exchange(fd_, -1); }

}  // namespace kqvx::platform

#pragma once
// Owns one file descriptor and closes it once (never retried: a failed close
// has already released the descriptor on Linux); waits on one with poll().

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace kqvx::test {

class SimFd {
 public:
  SimFd() = default;
  explicit SimFd(int fd) : fd_(fd) {}
  SimFd(SimFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  SimFd& operator=(SimFd&& other) noexcept {
    if (this != &other) {
      Reset(std::exchange(other.fd_, -1));
    }
    return *this;
  }
  SimFd(const SimFd&) = delete;
  SimFd& operator=(const SimFd&) = delete;
  ~SimFd() { Reset(); }

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

// True when `fd` has input (or a hang-up) within `timeoutMs`.
inline bool WaitReadable(int fd, int timeoutMs) {
  pollfd entry{fd, POLLIN, 0};
  int ready = 0;
  do {
    ready = ::poll(&entry, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

}  // namespace kqvx::test

#include "platform/lock_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <span>
#include <utility>

#include "platform/retry_eintr.h"
#include "platform/unique_fd.h"
#include "platform/write_all.h"

namespace kqvx::platform {

LockFile::LockFile(LockFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}

LockFile& LockFile::operator=(LockFile&& other) noexcept {
  if (this != &other) {
    Release();
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

namespace {

int CreateExclusive(const std::string& path) {
  return RetryOnEintr(
      [&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); });
}

// A lock left by a process that no longer exists (a crash, a forced exit) would
// keep the port closed for good; such a lock is removed. A lock whose owner we
// cannot tell stays.
bool RemoveIfStale(const std::string& path) {
  long pid = 0;
  if (!(std::ifstream(path) >> pid) || pid <= 0) {
    return false;
  }
  if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) {
    return false;
  }
  return ::unlink(path.c_str()) == 0;
}

}  // namespace

int LockFile::Acquire(const std::string& path) {
  Release();
  UniqueFd file(CreateExclusive(path));
  if (!file.Valid() && errno == EEXIST) {
    // Said outright: looking at the owner leaves errno to its own calls (EPERM
    // for a process of another user).
    if (!RemoveIfStale(path)) {
      return EEXIST;
    }
    file.Reset(CreateExclusive(path));
  }
  if (!file.Valid()) {
    return errno;
  }
  char content[16];
  const int length = std::snprintf(content, sizeof content, "%10d\n", static_cast<int>(::getpid()));
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(content),
                        static_cast<std::size_t>(length));
  const int error = WriteAll(file.Get(), bytes, ::write);
  if (error != 0) {
    ::unlink(path.c_str());
    return error;
  }
  path_ = path;
  return 0;
}

void LockFile::Release() {
  if (Held()) {
    ::unlink(path_.c_str());
    path_.clear();
  }
}

}  // namespace kqvx::platform

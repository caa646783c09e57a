#pragma once
// Runs a system call again when a signal interrupted it, so that no caller has
// to tell an interruption from a real failure. Not for close(): Linux frees the
// descriptor even when close() is interrupted, and a second call could close a
// descriptor that another thread has opened meanwhile.

#include <cerrno>
#include <utility>

namespace kqvx::platform {

template <class Call>
auto RetryOnEintr(Call&& call) {
  for (;;) {
    auto result = std::forward<Call>(call)();
    if (result != -1 || errno != EINTR) {
      return result;
    }
  }
}

}  // namespace kqvx::platform

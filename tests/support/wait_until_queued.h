#pragma once
// Waiting in a test until other threads have queued their messages and calls.

#include <chrono>
#include <cstddef>
#include <thread>

#include "platform/gui/application.h"

namespace kqvx::test {

// True once `count` messages and calls wait in the queue; false after ten
// seconds, so a call that never arrives fails the test instead of hanging it.
inline bool WaitUntilQueued(const platform::gui::Application& app, std::size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (app.PendingCount() < count) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::yield();
  }
  return true;
}

}  // namespace kqvx::test

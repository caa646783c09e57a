/*
 * Moves one call from Waiting to Running and then Ran on the GUI thread, or from Waiting to
 * Released at shutdown. Each change happens under the mutex, and both endings wake every waiter.
 */
#include "platform/gui/sync_call.h"

namespace kqvx::platform::gui {

void SyncCall::Run() {
  {
    std::lock_guard lock(mutex_);
    // Only a Waiting call goes on, so a released call is skipped, and so is a second Run.
    if (state_ != State::Waiting) {
      return;
    }
    // While Running, Release leaves the call alone, so the waiter is not freed while fn_ is still
    // executing.
    state_ = State::Running;
  }
  // The waiter is released even when the function throws.
  struct Done {
    SyncCall& call;
    ~Done() { call.Finish(); }
  } done{*this};
  fn_();
}

void SyncCall::Release() {
  std::lock_guard lock(mutex_);
  if (state_ == State::Waiting) {
    state_ = State::Released;
    done_.notify_all();
  }
}

bool SyncCall::Wait() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return state_ == State::Ran || state_ == State::Released; });
  return state_ == State::Ran;
}

void SyncCall::Finish() {
  std::lock_guard lock(mutex_);
  state_ = State::Ran;
  done_.notify_all();
}

}  // namespace kqvx::platform::gui

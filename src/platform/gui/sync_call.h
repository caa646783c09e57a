#pragma once
// One synchronous call from a worker thread into the GUI thread: the worker
// waits until the GUI thread has run the function, or until shutdown releases
// it without running it.

#include <condition_variable>
#include <functional>
#include <mutex>

namespace kqvx::platform::gui {

class SyncCall {
public:
  explicit SyncCall(std::function<void()> fn) : fn_(std::move(fn)) {}

  // GUI thread: runs the function unless the call was released, then wakes the waiter.
  void Run();
  // Shutdown: a call that has not started never runs; its waiter gets false.
  void Release();
  // The calling worker: blocks until the call ran (true) or was released (false).
  bool Wait();

private:
  enum class State { Waiting, Running, Ran, Released };

  void Finish();

  std::function<void()> fn_;
  std::mutex mutex_;
  std::condition_variable done_;
  State state_ = State::Waiting;
};

}  // namespace kqvx::platform::gui

#pragma once
// A worker thread that runs its body once and frees itself afterwards.
//
// The object is owned by shared pointers; while the body runs the thread holds
// one itself, so whoever else keeps a pointer may still ask it to end after it
// has finished, and nothing is used after it is freed. Nobody has to wait for it.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>

#include "platform/unique_fd.h"

namespace kqvx::platform {

class Thread : public std::enable_shared_from_this<Thread> {
public:
  static constexpr std::size_t kStackSize = 4u * 1024u * 1024u;

  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  virtual ~Thread();

  // Makes a T and starts it at once (CreateSuspended false). Throws
  // std::system_error when no thread could be made.
  template <class T, class... Args>
  static std::shared_ptr<T> Create(Args&&... args) {
    auto thread = std::make_shared<T>(std::forward<Args>(args)...);
    if (const int error = thread->StartThread(); error != 0) {
      throw std::system_error(error, std::generic_category(), "cannot start a thread");
    }
    return thread;
  }

  // Starts the body on a new thread with a 4 MiB stack. Starting a thread that
  // runs or ran already does nothing. Returns false when no thread could be made.
  bool Start();
  // Sets the terminate flag; the body reads it and ends in its own time. A
  // wait of the body's that watches TerminateFd() ends at once.
  void Terminate();
  bool Terminated() const { return terminated_.load(); }
  // True once the body has returned.
  bool Finished() const;
  // Waits at most `timeoutMs` for the body to return; true when it has.
  bool WaitFor(int timeoutMs) const;

protected:
  Thread();
  // The thread body.
  virtual void Execute() = 0;
  // Runs `fn` on the GUI thread and waits until it has run. Returns false,
  // without running it, once the application is shutting down.
  bool Synchronize(const std::function<void()>& fn);
  // Readable once Terminate() has been called, so that every blocking wait of
  // the body can watch it beside its own descriptor (fd_wait.h); -1 when the
  // system gave no descriptor, and then only the flag tells.
  int TerminateFd() const { return terminateFd_.Get(); }

private:
  // Start(), with the error number of a thread that could not be made (0 otherwise).
  int StartThread();
  static void* Trampoline(void* self);
  void MarkFinished();

  std::atomic<bool> terminated_{false};
  UniqueFd terminateFd_;
  std::atomic<bool> started_{false};
  std::shared_ptr<Thread> self_;  // the running thread's own reference
  mutable std::mutex mutex_;
  mutable std::condition_variable finishedCv_;
  bool finished_ = false;
};

}  // namespace kqvx::platform

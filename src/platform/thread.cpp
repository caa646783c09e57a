#include "platform/thread.h"

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

#include "platform/guarded_call.h"
#include "platform/gui/application.h"

namespace kqvx::platform {

Thread::Thread() : terminateFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Thread::~Thread() = default;

void Thread::Terminate() {
  terminated_.store(true);
  if (terminateFd_.Valid()) {
    const std::uint64_t one = 1;
    // Non-blocking: fails only when the counter would overflow, and it is
    // readable then anyway.
    [[maybe_unused]] const ssize_t written = ::write(terminateFd_.Get(), &one, sizeof one);
  }
}

bool Thread::Start() { return StartThread() == 0; }

int Thread::StartThread() {
  if (started_.exchange(true)) {
    return 0;
  }
  self_ = shared_from_this();
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kStackSize);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t id;
  const int error = pthread_create(&id, &attr, &Thread::Trampoline, this);
  pthread_attr_destroy(&attr);
  if (error != 0) {
    self_.reset();
    started_.store(false);
  }
  return error;
}

bool Thread::Finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

bool Thread::WaitFor(int timeoutMs) const {
  std::unique_lock lock(mutex_);
  return finishedCv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return finished_; });
}

bool Thread::Synchronize(const std::function<void()>& fn) {
  return gui::Application::Instance().Synchronize(fn);
}

void* Thread::Trampoline(void* self) {
  // The thread's own reference: the object lives until the body has returned,
  // and is freed here, on this thread, when nobody else holds it.
  const std::shared_ptr<Thread> thread = std::move(static_cast<Thread*>(self)->self_);
  CallGuarded("thread", [&] { thread->Execute(); });
  thread->MarkFinished();
  return nullptr;
}

void Thread::MarkFinished() {
  std::lock_guard lock(mutex_);
  finished_ = true;
  finishedCv_.notify_all();
}

}  // namespace kqvx::platform

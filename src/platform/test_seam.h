#pragma once
// A value source (or, with arguments, any call) that tests may replace: the
// real one is used while no replacement is set. Setting and calling are safe
// from any thread.

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

namespace kqvx::platform {

template <class Value, class... Args>
class TestSeam {
public:
  // An empty function restores the real source.
  void Set(std::function<Value(Args...)> source) {
    std::lock_guard lock(mutex_);
    source_ = std::move(source);
    set_.store(static_cast<bool>(source_));
  }

  // The replacement's value, or `real()` while none is set. The replacement is
  // called outside the lock, so it may itself read other seams.
  template <class Real>
  Value Get(Real real, Args... args) const {
    if (!set_.load()) {
      return real(args...);
    }
    std::function<Value(Args...)> source;
    {
      std::lock_guard lock(mutex_);
      source = source_;
    }
    return source ? source(args...) : real(args...);
  }

private:
  std::atomic<bool> set_{false};  // spares the lock on the common path
  mutable std::mutex mutex_;
  std::function<Value(Args...)> source_;
};

}  // namespace kqvx::platform

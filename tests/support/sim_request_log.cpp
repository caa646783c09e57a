#include "support/sim_request_log.h"

namespace kqvx::test {

void RequestLog::Add(const ReceivedRequest& request) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  added_.notify_all();
}

void RequestLog::Clear() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

RequestList RequestLog::All() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool RequestLog::WaitUntil(const std::function<bool(const RequestList&)>& done,
                           std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return added_.wait_for(lock, timeout, [&] { return done(requests_); });
}

}  // namespace kqvx::test

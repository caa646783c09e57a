/*
 * Turns raw query bytes into request fields and keeps a log of requests, each paired with its
 * fault, behind one mutex; Add wakes any thread blocked in WaitUntil.
 */
#include "support/sim_request_log.h"

namespace kqvx::test {

// With a header length of 1, the bytes 05 04 00 06 00 46 give unit 5, function 4, start 6 and
// quantity 70, each word read high byte first.
ReceivedRequest ParseRequest(std::span<const std::uint8_t> query, int headerLength) {
  const auto at = [&](int position) { return query[static_cast<std::size_t>(position)]; };
  const auto word = [&](int position) {
    return static_cast<std::uint16_t>(at(position) << 8 | at(position + 1));
  };
  return {at(headerLength - 1), at(headerLength), word(headerLength + 1), word(headerLength + 3)};
}

// Both vectors grow under the same lock, so Served can pair them by index; waiters are woken once
// the lock is released.
void RequestLog::Add(const ReceivedRequest& request, const std::optional<Fault>& fault) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    faults_.push_back(fault);
  }
  added_.notify_all();
}

void RequestLog::Clear() {
  std::lock_guard lock(mutex_);
  requests_.clear();
  faults_.clear();
}

RequestList RequestLog::All() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<ServedRequest> RequestLog::Served() const {
  std::lock_guard lock(mutex_);
  std::vector<ServedRequest> served;
  served.reserve(requests_.size());
  for (std::size_t i = 0; i < requests_.size(); ++i) {
    served.push_back({requests_[i], faults_[i]});
  }
  return served;
}

bool RequestLog::WaitUntil(const std::function<bool(const RequestList&)>& done,
                           std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The predicate is tested before any wait, so a condition already met returns true at once.
  return added_.wait_for(lock, timeout, [&] { return done(requests_); });
}

}  // namespace kqvx::test

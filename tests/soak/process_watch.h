#pragma once
// Samples a process twice a second on a thread of its own, each sample marked
// with the stretch of normal service the soak is in at that moment.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "process_probe.h"

namespace kqvx::test {

constexpr int kNoStretch = -1;  // starting, in a fault or waiting for the link

struct TimedSample {
  double seconds = 0;  // since the watch began
  int stretch = kNoStretch;
  ProcessSample sample;
};

class ProcessWatch {
 public:
  explicit ProcessWatch(pid_t pid);
  ~ProcessWatch();
  ProcessWatch(const ProcessWatch&) = delete;
  ProcessWatch& operator=(const ProcessWatch&) = delete;

  void SetStretch(int stretch) { stretch_.store(stretch); }
  double Seconds() const;
  // Ends the sampling; the samples stay.
  void Stop();
  std::vector<TimedSample> Samples() const;

 private:
  void Watch(const std::stop_token& stop);

  pid_t pid_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::atomic<int> stretch_{kNoStretch};
  mutable std::mutex mutex_;
  std::vector<TimedSample> samples_;
  std::jthread thread_;
};

}  // namespace kqvx::test

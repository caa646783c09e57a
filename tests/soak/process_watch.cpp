/*
 * Samples a process every half second on its own thread, from construction until Stop or
 * destruction, tagging each sample with the seconds since start_ and the current stretch_. Samples
 * hands out a copy taken under the mutex, since the watching thread keeps appending.
 */
#include "process_watch.h"

#include <condition_variable>

namespace kqvx::test {
namespace {

constexpr std::chrono::milliseconds kEvery{500};

}  // namespace

ProcessWatch::ProcessWatch(pid_t pid)
    : pid_(pid), thread_([this](const std::stop_token& stop) { Watch(stop); }) {}

ProcessWatch::~ProcessWatch() { Stop(); }

double ProcessWatch::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ProcessWatch::Stop() {
  // joinable() turns a second call, such as the destructor's after Stop, into nothing.
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
  }
}

std::vector<TimedSample> ProcessWatch::Samples() const {
  std::lock_guard lock(mutex_);
  return samples_;
}

void ProcessWatch::Watch(const std::stop_token& stop) {
  std::mutex pauseMutex;
  std::condition_variable_any pause;
  while (!stop.stop_requested()) {
    const int stretch = stretch_.load();
    const TimedSample sample{Seconds(), stretch, SampleProcess(pid_)};
    {
      std::lock_guard lock(mutex_);
      samples_.push_back(sample);
    }
    std::unique_lock lock(pauseMutex);
    // The predicate never holds, so this waits the whole half second unless a stop is requested,
    // which wakes it at once.
    pause.wait_for(lock, stop, kEvery, [] { return false; });
  }
}

}  // namespace kqvx::test

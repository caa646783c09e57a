// Poll cadence of the TCP polling thread against the simulator on loopback:
// the start-to-start intervals of successive polls at PollDelayMs 850, and the
// processor time the thread takes per second while connected. A plain timed
// program: it reports figures and asserts nothing.
//
// A poll starts when the thread posts activity '>'. The main thread stands in
// for the GUI thread and takes each event as it is posted.

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "link/tcp_polling_thread.h"
#include "platform/gui/application.h"
#include "shell/device_event.h"
#include "shell/settings.h"
#include "support/instrument_simulator.h"

namespace {

using kqvx::platform::gui::Application;
using kqvx::platform::gui::Message;

constexpr int kPollDelayMs = 850;
constexpr std::size_t kPolls = 25;  // 24 intervals

// The TCP thread, which tells on which thread it runs, so that its processor
// clock can be read from outside while it runs.
class MeasuredTcpThread : public kqvx::link::TClntTcpTh {
 public:
  using TClntTcpTh::TClntTcpTh;

  // The thread's processor time in milliseconds; 0 before its first request.
  double CpuMs() const {
    if (!known_.load()) {
      return 0;
    }
    clockid_t clock;
    timespec time{};
    if (pthread_getcpuclockid(id_, &clock) != 0 || clock_gettime(clock, &time) != 0) {
      return 0;
    }
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
  }

 protected:
  std::uint8_t RequestDevice() const override {
    if (!known_.load()) {
      id_ = pthread_self();
      known_.store(true);
    }
    return TClntTcpTh::RequestDevice();
  }

 private:
  mutable pthread_t id_{};
  mutable std::atomic<bool> known_{false};
};

double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Samples {
  std::vector<double> pollStarts;  // ms
  double firstCpuMs = 0;
  double lastCpuMs = 0;
};

void Report(const Samples& samples) {
  std::vector<double> intervals;
  for (std::size_t i = 1; i < samples.pollStarts.size(); ++i) {
    intervals.push_back(samples.pollStarts[i] - samples.pollStarts[i - 1]);
  }
  if (intervals.empty()) {
    std::printf("no polls: the thread did not connect\n");
    return;
  }
  std::sort(intervals.begin(), intervals.end());
  const double median =
      intervals.size() % 2 == 1
          ? intervals[intervals.size() / 2]
          : (intervals[intervals.size() / 2 - 1] + intervals[intervals.size() / 2]) / 2;
  const double spanS = (samples.pollStarts.back() - samples.pollStarts.front()) / 1e3;
  const double cpuMs = samples.lastCpuMs - samples.firstCpuMs;
  std::printf("PollDelayMs %d, %zu polls, %zu start-to-start intervals\n", kPollDelayMs,
              samples.pollStarts.size(), intervals.size());
  std::printf("interval ms: median %.1f, min %.1f, max %.1f\n", median, intervals.front(),
              intervals.back());
  std::printf("polling thread CPU: %.2f ms per second (%.1f ms over %.1f s)\n", cpuMs / spanS,
              cpuMs, spanS);
}

}  // namespace

int main() {
  Application& app = Application::Instance();
  app.BindToCurrentThread();
  kqvx::shell::Settings.PollDelayMs = kPollDelayMs;
  kqvx::test::InstrumentSimulator sim({.kind = kqvx::test::InstrumentKind::kKqv3});
  sim.Start();

  const auto thread = std::make_shared<MeasuredTcpThread>("127.0.0.1", std::to_string(sim.Port()));
  Samples samples;
  kqvx::shell::FormHandle = app.RegisterWindow([&](const Message& message) {
    if (message.wParam == kqvx::shell::evDisconnected) {
      app.Terminate();
    } else if (message.wParam == kqvx::shell::evActivity && message.lParam == '>' &&
               samples.pollStarts.size() < kPolls) {
      samples.pollStarts.push_back(NowMs());
      (samples.pollStarts.size() == 1 ? samples.firstCpuMs : samples.lastCpuMs) = thread->CpuMs();
      if (samples.pollStarts.size() == kPolls) {
        thread->Terminate();
      }
    }
  });
  thread->Start();
  app.Run();
  thread->WaitFor(5000);
  Report(samples);
  return samples.pollStarts.size() == kPolls ? 0 : 1;
}

// The whole program against the simulator over TCP, beside its reference, a
// bare GTK 2 window with as many labels: the processor time of each until its
// window shows (the median of a few starts), then the program's processor time
// per second while it stays connected, and the peak resident memory of each.
// After that the simulator falls silent until the program gives the link up,
// which hands its samples over to a writer (the day's first batch), and the
// program's resident memory is read again once it has reconnected by itself.
// A timed program: run it on an X display (Xvfb).
//
//   kqvx_bench_process [seconds]   (default 60)

#include <signal.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/x_client.h"
#include "log/temp_folder.h"
#include "support/instrument_simulator.h"

namespace {

using kqvx::test::ChildProcess;
using kqvx::test::InstrumentSimulator;
using kqvx::test::XClient;

using kqvx::test::EnvironmentChanges;

constexpr auto kWindowBound = std::chrono::seconds(10);
constexpr int kStarts = 5;
// Ten errors lose the link; a countdown of about 92 s brings it back.
constexpr auto kLossBound = std::chrono::seconds(30);
constexpr auto kRestoreBound = std::chrono::seconds(150);
constexpr auto kSettle = std::chrono::seconds(5);
// The program refuses a hand-over in its first 52 s.
constexpr int kFirstBatchSeconds = 53;

// User plus system processor time of `pid`, all its threads, in milliseconds;
// nothing once it has ended.
std::optional<double> CpuMs(pid_t pid) {
  clockid_t clock;
  timespec time{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &time) != 0) {
    return std::nullopt;
  }
  return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

// A memory figure of `pid` from its status ("VmHWM:" the peak resident memory,
// "VmRSS:" the resident memory now) in MB; nothing once it has ended.
std::optional<double> MemoryMb(pid_t pid, const std::string& figure) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(figure)) {
      return std::stod(line.substr(figure.size())) / 1024.0;
    }
  }
  return std::nullopt;
}
std::optional<double> PeakRssMb(pid_t pid) { return MemoryMb(pid, "VmHWM:"); }

// The simulator falls silent until the program has given up the link, which
// hands the samples over to a writer; then it serves again until the program
// has reconnected and shows values. False when either does not come in time.
bool LoseAndRestoreTheLink(XClient& display, ::Window window, InstrumentSimulator& sim) {
  sim.InjectFault(kqvx::test::Fault::Silence().ForReplies(kqvx::test::Fault::kAllReplies));
  const bool lost = display.WaitForIconName(
      window, [](const std::string& title) { return title == "Communication lost!"; },
      kLossBound);
  sim.ClearFaults();
  // The title shows the current and the power ("... A  ... W  ...") while values come.
  return lost && display.WaitForIconName(
                     window,
                     [](const std::string& title) { return title.find("W  ") != std::string::npos; },
                     kRestoreBound);
}

// The processor time that `process` took until its window (named `name`, when
// given) showed; nothing when it shows none in time.
std::optional<double> CpuMsUntilShown(XClient& display, const ChildProcess& process,
                                      const std::optional<std::string>& name = std::nullopt) {
  if (display.WaitForWindow(process.Pid(), name, kWindowBound) == None) {
    std::fprintf(stderr, "no window%s\n%s", name ? (" named " + *name).c_str() : "",
                 process.Errors().c_str());
    return std::nullopt;
  }
  return CpuMs(process.Pid());
}

void End(ChildProcess& process) {
  kill(process.Pid(), SIGTERM);
  process.WaitForExit(kWindowBound);
}

// The median processor time until the first window over kStarts starts of
// `arguments`, each ended once its window shows; nothing when one shows none.
std::optional<double> MedianStartUpMs(XClient& display, const std::vector<std::string>& arguments,
                                      const EnvironmentChanges& environment) {
  std::vector<double> times;
  for (int start = 0; start < kStarts; ++start) {
    ChildProcess process(arguments, environment);
    const std::optional<double> time = CpuMsUntilShown(display, process);
    if (!time) {
      return std::nullopt;
    }
    times.push_back(*time);
    End(process);
  }
  std::nth_element(times.begin(), times.begin() + kStarts / 2, times.end());
  return times[kStarts / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::stoi(argv[1]) : 60;
  InstrumentSimulator sim;
  sim.Start();
  XClient display;
  // A home of its own, for the measurement files that the program writes.
  const kqvx::test::TempFolder home;
  const EnvironmentChanges environment{{"HOME", home.Path()}};
  const std::vector<std::string> bareArguments{KQVX_BARE_WINDOW};
  const std::vector<std::string> programArguments{
      KQVX_LOGGER, "-c", "-t", "Bench", "-a", "127.0.0.1", "-p", std::to_string(sim.Port())};

  const std::optional<double> bareStartupMs = MedianStartUpMs(display, bareArguments, environment);
  const std::optional<double> startupMs = MedianStartUpMs(display, programArguments, environment);
  if (!bareStartupMs || !startupMs) {
    return 1;
  }
  ChildProcess bare(bareArguments, environment);
  ChildProcess program(programArguments, environment);
  const std::optional<double> before = CpuMsUntilShown(display, program, "Bench");
  if (!before || !CpuMsUntilShown(display, bare)) {
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const std::optional<double> after = CpuMs(program.Pid());
  const std::optional<double> peakMb = PeakRssMb(program.Pid());
  const std::optional<double> barePeakMb = PeakRssMb(bare.Pid());
  std::this_thread::sleep_for(std::chrono::seconds(std::max(0, kFirstBatchSeconds - seconds)));
  const ::Window window = display.WaitForWindow(program.Pid(), "Bench", kWindowBound);
  if (!LoseAndRestoreTheLink(display, window, sim)) {
    std::fprintf(stderr, "the link was not lost and restored\n%s", program.Errors().c_str());
    return 1;
  }
  std::this_thread::sleep_for(kSettle);
  const std::optional<double> batchRssMb = MemoryMb(program.Pid(), "VmRSS:");
  const std::optional<double> batchPeakMb = PeakRssMb(program.Pid());
  End(program);
  End(bare);
  if (!after || !peakMb || !barePeakMb || !batchRssMb || !batchPeakMb) {
    std::fprintf(stderr, "a process ended early\n%s%s", program.Errors().c_str(),
                 bare.Errors().c_str());
    return 1;
  }

  std::printf(
      "start-up to first shown window, median of %d: %.1f ms of processor time "
      "(bare window: %.1f ms)\n",
      kStarts, *startupMs, *bareStartupMs);
  std::printf("connected for %d s: %.2f %% of one core (%.1f ms per second)\n", seconds,
              (*after - *before) / (10.0 * seconds), (*after - *before) / seconds);
  std::printf("peak resident memory: %.1f MB (bare window: %.1f MB)\n", *peakMb, *barePeakMb);
  std::printf("after a batch and a reconnect: resident memory: %.1f MB, peak %.1f MB\n",
              *batchRssMb, *batchPeakMb);
  return 0;
}

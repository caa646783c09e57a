// The whole program against the simulator over TCP: processor time until its
// window shows, then processor time per second and peak resident memory while
// it stays connected. A timed program: run it on an X display (Xvfb).
//
//   kqvx_bench_process [seconds]   (default 60)

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/child_process.h"
#include "e2e/x_client.h"
#include "support/instrument_simulator.h"

namespace {

using kqvx::test::ChildProcess;
using kqvx::test::InstrumentSimulator;
using kqvx::test::XClient;

// User plus system processor time of `pid` in milliseconds.
double CpuMs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0;
  unsigned long long stime = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) {
      utime = std::stoull(field);
    } else if (index == 15) {
      stime = std::stoull(field);
      break;
    }
  }
  return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Peak resident memory of `pid` in KiB.
long PeakRssKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::stoi(argv[1]) : 60;
  InstrumentSimulator sim;
  sim.Start();
  XClient display;
  ChildProcess program({KQVX_LOGGER, "-c", "-t", "Bench", "-a", "127.0.0.1", "-p",
                        std::to_string(sim.Port())},
                       {{"HOME", "/tmp"}});
  if (display.WaitForWindow(program.Pid(), std::nullopt, std::chrono::seconds(10)) == None) {
    std::fprintf(stderr, "no window\n%s", program.Errors().c_str());
    return 1;
  }
  const double startupMs = CpuMs(program.Pid());
  if (display.WaitForWindow(program.Pid(), "Bench", std::chrono::seconds(10)) == None) {
    std::fprintf(stderr, "not connected\n%s", program.Errors().c_str());
    return 1;
  }
  const double before = CpuMs(program.Pid());
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double after = CpuMs(program.Pid());
  const long peakKiB = PeakRssKiB(program.Pid());
  kill(program.Pid(), SIGTERM);
  program.WaitForExit(std::chrono::seconds(10));

  std::printf("start-up to first shown window: %.0f ms of processor time\n", startupMs);
  std::printf("connected for %d s: %.2f %% of one core (%.1f ms per second)\n", seconds,
              (after - before) / (10.0 * seconds), (after - before) / seconds);
  std::printf("peak resident memory: %.1f MB\n", static_cast<double>(peakKiB) / 1024.0);
  return 0;
}

// kqv-sim: serves a simulated KQV instrument over Modbus TCP or RTU until
// SIGINT or SIGTERM, with main values that drift so that they look alive.

#include <signal.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>
#include <string_view>

#include "support/instrument_simulator.h"

namespace {

using kqvx::test::InstrumentKind;
using kqvx::test::InstrumentSimulator;
using kqvx::test::SimulatorOptions;
using kqvx::test::Transport;

constexpr const char* kUsage =
    "usage: kqv-sim [--tcp [--port=N] | --rtu] [--kind=kqv3|kqv1|neither|both] [--address=N]\n"
    "  --tcp        Modbus TCP on 127.0.0.1 (default); --port=0 lets the kernel choose\n"
    "  --rtu        Modbus RTU on a pseudo-terminal; open the printed device\n"
    "  --kind       the instrument's identification (default kqv3)\n"
    "  --address    RTU device address (default 1)\n";

std::optional<int> Number(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

std::optional<InstrumentKind> KindNamed(std::string_view name) {
  constexpr std::pair<std::string_view, InstrumentKind> kKinds[] = {
      {"kqv3", InstrumentKind::kKqv3},
      {"kqv1", InstrumentKind::kKqv1},
      {"neither", InstrumentKind::kNeither},
      {"both", InstrumentKind::kBoth}};
  for (const auto& [text, kind] : kKinds) {
    if (name == text) {
      return kind;
    }
  }
  return std::nullopt;
}

// One option into `options`; false when it is not understood.
bool TakeOption(std::string_view arg, SimulatorOptions& options) {
  const auto value = [arg](std::string_view prefix) -> std::optional<std::string_view> {
    if (!arg.starts_with(prefix)) {
      return std::nullopt;
    }
    return arg.substr(prefix.size());
  };
  if (arg == "--tcp" || arg == "--rtu") {
    options.transport = arg == "--tcp" ? Transport::kTcp : Transport::kRtu;
  } else if (auto port = value("--port=")) {
    const auto number = Number(*port, 0, 65535);
    options.port = static_cast<std::uint16_t>(number.value_or(0));
    return number.has_value();
  } else if (auto address = value("--address=")) {
    const auto number = Number(*address, 0, 255);
    options.address = static_cast<std::uint8_t>(number.value_or(1));
    return number.has_value();
  } else if (auto kind = value("--kind=")) {
    const auto named = KindNamed(*kind);
    options.kind = named.value_or(InstrumentKind::kKqv3);
    return named.has_value();
  } else {
    return false;
  }
  return true;
}

// Power and voltage values wobble by a percent; the five energies keep growing.
void Drift(InstrumentSimulator& sim, double seconds) {
  constexpr std::size_t kFirstEnergy = 30;
  for (std::size_t i = 0; i < kqvx::test::kMainValueCount; ++i) {
    const double base = kqvx::test::kDefaultMainValues[i];
    const double factor =
        i < kFirstEnergy ? 1.0 + 0.01 * std::sin(seconds / 7.0 + i) : 1.0 + seconds / 36000.0;
    sim.SetMainValue(i, static_cast<float>(base * factor));
  }
}

void ShowTime(InstrumentSimulator& sim) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  sim.SetClock({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, local.tm_wday});
}

void Announce(const InstrumentSimulator& sim, const SimulatorOptions& options) {
  if (options.transport == Transport::kTcp) {
    std::printf("kqv-sim: Modbus TCP on 127.0.0.1 port %u\n", sim.Port());
  } else {
    std::printf("kqv-sim: Modbus RTU on %s, device address %u\n", sim.DevicePath().c_str(),
                options.address);
  }
  std::fflush(stdout);
}

void Serve(const SimulatorOptions& options, const sigset_t& stopSignals) {
  InstrumentSimulator sim(options);
  ShowTime(sim);
  sim.Start();
  Announce(sim, options);
  const timespec tick{1, 0};
  for (double seconds = 1; sigtimedwait(&stopSignals, nullptr, &tick) < 0; ++seconds) {
    Drift(sim, seconds);
    ShowTime(sim);
  }
}

}  // namespace

int main(int argc, char** argv) {
  SimulatorOptions options;
  for (int i = 1; i < argc; ++i) {
    if (!TakeOption(argv[i], options)) {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  // Blocked before the serving thread starts, so that only this thread takes them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    Serve(options, stopSignals);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kqv-sim: %s\n", error.what());
    return 1;
  }
  return 0;
}

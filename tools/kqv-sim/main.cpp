// kqv-sim: serves a simulated KQV instrument over Modbus TCP or RTU until
// SIGINT or SIGTERM, with main values that drift so that they look alive.

#include <signal.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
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

// `value` as a whole number from `low` to `high` into `into`; false when it is
// missing or not such a number.
template <typename Number>
bool TakeNumber(std::optional<std::string_view> value, int low, int high, Number& into) {
  if (!value) {
    return false;
  }
  int number = 0;
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
  if (error != std::errc() || end != value->data() + value->size() || number < low ||
      number > high) {
    return false;
  }
  into = static_cast<Number>(number);
  return true;
}

bool TakeKind(std::optional<std::string_view> value, InstrumentKind& into) {
  constexpr std::pair<std::string_view, InstrumentKind> kKinds[] = {
      {"kqv3", InstrumentKind::kKqv3},
      {"kqv1", InstrumentKind::kKqv1},
      {"neither", InstrumentKind::kNeither},
      {"both", InstrumentKind::kBoth}};
  for (const auto& [name, kind] : kKinds) {
    if (value == name) {
      into = kind;
      return true;
    }
  }
  return false;
}

// Takes an option's value (what follows "=", nothing without one) into the
// options; false when the value does not fit the option.
using ValueTaker = bool (*)(std::optional<std::string_view> value, SimulatorOptions& options);

constexpr std::pair<std::string_view, ValueTaker> kOptions[] = {
    {"--tcp",
     [](std::optional<std::string_view> value, SimulatorOptions& options) {
       options.transport = Transport::kTcp;
       return !value;
     }},
    {"--rtu",
     [](std::optional<std::string_view> value, SimulatorOptions& options) {
       options.transport = Transport::kRtu;
       return !value;
     }},
    {"--port",
     [](std::optional<std::string_view> value, SimulatorOptions& options) {
       return TakeNumber(value, 0, 65535, options.port);
     }},
    {"--address",
     [](std::optional<std::string_view> value, SimulatorOptions& options) {
       return TakeNumber(value, 0, 255, options.address);
     }},
    {"--kind",
     [](std::optional<std::string_view> value, SimulatorOptions& options) {
       return TakeKind(value, options.kind);
     }},
};

// Takes one argument, "--name" or "--name=value", into `options`; what is
// wrong with it, naming it, when it is not understood.
std::optional<std::string> TakeOption(std::string_view arg, SimulatorOptions& options) {
  const std::size_t equals = arg.find('=');
  std::optional<std::string_view> value;
  if (equals != std::string_view::npos) {
    value = arg.substr(equals + 1);
  }
  for (const auto& [name, take] : kOptions) {
    if (arg.substr(0, equals) == name) {
      return take(value, options) ? std::nullopt
                                  : std::optional("bad value in " + std::string(arg));
    }
  }
  return "unknown option " + std::string(arg);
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
    if (const auto error = TakeOption(argv[i], options)) {
      std::fprintf(stderr, "kqv-sim: %s\n%s", error->c_str(), kUsage);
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

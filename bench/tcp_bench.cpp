// One poll request and its reply over loopback TCP: our transport against
// libmodbus's own client, both served by the same simulator. The server's share
// is the same for both, so the difference is the client's.

#include <benchmark/benchmark.h>
#include <modbus/modbus.h>

#include <array>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/tcp_transport.h"
#include "support/instrument_simulator.h"

namespace {

constexpr int kPollRegister = 6;
constexpr int kPollCount = 70;
constexpr int kPollReplyLength = 7 + 2 + 2 * kPollCount;

// FormHandle stays 0, so the result events are dropped as they are posted.
void OurTransport(benchmark::State& state) {
  kqvx::test::InstrumentSimulator sim;
  sim.Start();
  kqvx::platform::TcpSocket socket;
  if (socket.Connect("127.0.0.1", std::to_string(sim.Port())) != 0) {
    state.SkipWithError("no connection");
    return;
  }
  kqvx::link::TcpTransport transport(socket, [](const std::string&) {});
  for (auto _ : state) {
    transport.Send(1, 4, kPollRegister, kPollCount, false);
    transport.Receive();
    if (transport.State().LinkError != 0 || transport.State().ReplyLength != kPollReplyLength) {
      state.SkipWithError("no sound reply");
      return;
    }
  }
}

void LibmodbusClient(benchmark::State& state) {
  kqvx::test::InstrumentSimulator sim;
  sim.Start();
  const std::unique_ptr<modbus_t, decltype(&modbus_free)> context(
      modbus_new_tcp("127.0.0.1", sim.Port()), &modbus_free);
  if (modbus_connect(context.get()) != 0) {
    state.SkipWithError("no connection");
    return;
  }
  std::array<std::uint16_t, kPollCount> registers{};
  for (auto _ : state) {
    if (modbus_read_input_registers(context.get(), kPollRegister, kPollCount, registers.data()) !=
        kPollCount) {
      state.SkipWithError("no sound reply");
      break;
    }
  }
  modbus_close(context.get());
}

BENCHMARK(OurTransport)->UseRealTime();
BENCHMARK(LibmodbusClient)->UseRealTime();

// The console report, followed by the ratio of our real time to libmodbus's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions, the median stands for the benchmark.
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
        realTimes_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double ours = realTimes_["OurTransport"];
    const double theirs = realTimes_["LibmodbusClient"];
    if (ours > 0 && theirs > 0) {
      GetOutputStream() << "OurTransport / LibmodbusClient: " << ours / theirs << "\n";
    }
  }

 private:
  std::map<std::string, double> realTimes_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

// The cost of turning one poll reply into the 35 main values.

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>

#include "link/main_values.h"
#include "link/register_map.h"

namespace {

// A TCP reply of 35 plausible readings, no two alike.
kqvx::link::TReplyBuffer PollReply() {
  kqvx::link::TReplyBuffer reply;
  for (int i = 0; i < kqvx::link::MainValueCount; ++i) {
    const auto bits = std::bit_cast<std::uint32_t>(230.877F + 1.37F * static_cast<float>(i));
    const int pos = kqvx::link::DataPos(kqvx::link::MainValueBytes * i, false);
    for (int b = 0; b < 4; ++b) {
      reply.At(pos + b) = static_cast<std::uint8_t>(bits >> (24 - 8 * b));
    }
  }
  return reply;
}

void DecodeMainValuesPerPoll(benchmark::State& state) {
  const kqvx::link::TReplyBuffer reply = PollReply();
  kqvx::link::TMeasurementRecord record;
  for (auto _ : state) {
    kqvx::link::DecodeMainValues(reply, kqvx::link::DataPos(0, false), record);
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(DecodeMainValuesPerPoll);

}  // namespace

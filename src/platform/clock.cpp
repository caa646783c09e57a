/*
 * Sends the clock and sleeping through two seams, so a test can swap either one; when no test
 * function is set, each seam calls the real steady_clock or sleep_for.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/test_seam.h"

namespace kqvx::platform {
namespace {

TestSeam<std::int64_t>& MonotonicSeam() {
  // Built on first use as a function-local static, so the seam exists even when another static's
  // constructor calls the clock first.
  static TestSeam<std::int64_t> seam;
  return seam;
}

TestSeam<void, std::uint32_t>& SleepSeam() {
  static TestSeam<void, std::uint32_t> seam;
  return seam;
}

std::int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void RealSleepMs(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

std::int64_t MonotonicMs() { return MonotonicSeam().Get(SteadyMs); }

void SleepMs(std::uint32_t ms) { SleepSeam().Get(RealSleepMs, ms); }

void SetMonotonicSourceForTest(std::function<std::int64_t()> source) {
  MonotonicSeam().Set(std::move(source));
}

void SetSleepForTest(std::function<void(std::uint32_t)> sleep) {
  SleepSeam().Set(std::move(sleep));
}

}  // namespace kqvx::platform

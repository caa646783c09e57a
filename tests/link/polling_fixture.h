#pragma once
// The test thread as the GUI thread of a polling thread: a window that records
// the device events, a communication log that records its lines, a home folder
// of its own, and a bounded pump that serves the thread's synchronous calls
// while the test waits for something.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "link/measurement_record.h"
#include "link/shared_data.h"
#include "platform/thread.h"
#include "support/headless_application.h"
#include "support/instrument_simulator.h"

namespace kqvx::test {

// A device event as (code, argument).
using DeviceEvent = std::pair<std::int64_t, std::int64_t>;

constexpr DeviceEvent Activity(char mark) { return {60, static_cast<unsigned char>(mark)}; }

// Names each case of a test table by its `name`.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
    return test.param.name;
  }
};

// What the window would have read when it handled an evValuesReady.
struct PollSnapshot {
  link::TMeasurementRecord record;
  link::TModuleBlocks blocks;
};

class PollingTest : public HeadlessApplication {
 protected:
  static constexpr int kBoundMs = 15000;  // only ever reached when something is broken
  static constexpr int kPollDelayMs = 50;

  void SetUp() override;
  void TearDown() override;

  // A running simulator that outlives the polling thread.
  InstrumentSimulator& Simulate(const SimulatorOptions& options);
  // A polling thread against the simulator.
  void StartTcp();
  void StartRtu();
  // A TCP polling thread past its first poll, with `fault` waiting for the
  // next: `quietMs` between polls, so that the fault meets the second.
  InstrumentSimulator& FaultTheSecondPoll(InstrumentKind kind, int quietMs, const Fault& fault);
  // Takes over a thread made by the test, and starts it.
  void Run(std::shared_ptr<platform::Thread> polling);

  // Handles the GUI thread's messages until `done` holds; false after kBoundMs.
  bool PumpUntil(const std::function<bool()>& done);
  bool WaitForEvent(std::int64_t code, std::size_t count = 1);
  bool WaitForLine(const std::string& line);
  // Sets the terminate flag and waits until the thread has ended.
  bool EndThread();

  std::size_t Count(std::int64_t code) const;
  // The events without send and receive results and without the loop's '*'.
  std::vector<DeviceEvent> Significant() const;
  std::string HomeFolder() const { return home_; }

  std::vector<DeviceEvent> events;
  std::vector<std::string> lines;
  std::vector<PollSnapshot> polls;
  std::shared_ptr<platform::Thread> thread;

 private:
  std::unique_ptr<InstrumentSimulator> sim_;
  std::string home_;
  std::string savedHome_;
  bool hadHome_ = false;
};

}  // namespace kqvx::test

#pragma once
// The figures of one soak run and the summary table that scripts/soak prints.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "process_watch.h"

namespace kqvx::test {

// A stretch of normal service: the fewest descriptors and threads seen in it
// (a writer thread and its file come and go within it) and the memory at its end.
struct SettledSample {
  double seconds = 0;  // the stretch's last sample
  ProcessSample sample;
};

// One settled sample per stretch of normal service, in order.
std::vector<SettledSample> SettledStretches(const std::vector<TimedSample>& samples);

// The first stretch that ends at or after `seconds`.
std::optional<SettledSample> SettledAfter(const std::vector<SettledSample>& stretches,
                                          double seconds);

// The highest of each figure over all samples, and whether all were alive.
ProcessSample Highest(const std::vector<TimedSample>& samples);
bool AlwaysAlive(const std::vector<TimedSample>& samples);

struct PhaseResult {
  std::string name;
  double startedAt = 0;       // seconds into the run
  double restoredAfter = -1;  // seconds after the phase ended; below 0: never
  double backAt = -1;         // seconds into the run when values came again
  bool linkLost = false;      // the program reconnected: it had declared the link lost
};

struct SoakFigures {
  std::string link;  // "TCP" or "RTU"
  double minutesAsked = 0;
  double secondsRun = 0;
  std::vector<PhaseResult> phases;
  std::optional<SettledSample> atOneMinute;
  std::optional<SettledSample> afterFirstLoss;  // once the first lost link is back
  std::optional<SettledSample> atHalfTime;
  std::optional<SettledSample> atEnd;
  ProcessSample highest;
  bool alwaysAlive = false;
  std::optional<int> exitStatus;  // the wait status after SIGTERM
  std::size_t realPolls = 0;      // main-value replies that brought the values
  std::size_t rows = 0;
  std::size_t files = 0;
  std::size_t rowFaults = 0;
};

// The phase lost the link, and values came again after it.
bool LostAndBack(const PhaseResult& phase);
// When the first phase that lost the link ended with values again; a time past
// the run when none did.
double FirstLostLinkBack(const std::vector<PhaseResult>& phases);

std::string SummaryTable(const SoakFigures& figures);

}  // namespace kqvx::test

#pragma once
// The log unit at a known start, for tests: the clocks on their seams, the data
// folder in a temporary folder, saving every 10 s, nothing sampled, no writer,
// and the "too early" time already past.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "link/instrument_info.h"
#include "log/temp_folder.h"
#include "platform/date_time.h"

namespace kqvx::test {

class LogRun {
public:
  static constexpr int kBoundMs = 10000;
  static constexpr std::int64_t kStartMs = 1'000'000;

  LogRun();
  LogRun(const LogRun&) = delete;
  LogRun& operator=(const LogRun&) = delete;
  // Waits for a writer still running.
  ~LogRun();

  // CurrentRecord := the example's values with DI1 = `mark`, stamped now.
  void SetCurrent(int mark) const;
  // SampleBuffer indices `first` to `last` := example rows with DI1 = index,
  // taken on the link as it stands; SampleCount := `last`.
  static void FillSamples(int first, int last);

  std::atomic<std::int64_t> clockMs{kStartMs + 60'000};
  std::atomic<double> nowDays{platform::DateTime::FromParts(2026, 12, 13, 14, 3, 9).Days()};
  TempFolder folder;
  const std::string dataFolder = folder.Path() + "Wenk Daltrex Service/KQV3/10.0.0.7/";
};

// The link as identification leaves it: the data folder and the instrument's names.
void SetLink(const std::string& folder, const std::string& mainUnit,
             const std::array<std::string, link::ModuleCount>& modules);

// DI1 of each row of a measurement file, in file order.
std::vector<int> RowMarks(const std::string& fileName);
// first, first + 1, ..., last.
std::vector<int> Marks(int first, int last);

}  // namespace kqvx::test

/*
 * Puts the log unit at a known start for tests and reads back what it wrote. The constructor
 * routes both clocks through the LogRun's atomics, clears the log state and inits the writer at
 * kStartMs before moving the clock a minute on. Tests then feed snapshots through the link or
 * straight into the sample buffer, and compare the DI1 marks that RowMarks reads back.
 */
#include "log/log_run.h"

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

#include "link/instrument_info.h"
#include "link/shared_data.h"
#include "log/example_record.h"
#include "log/hand_over.h"
#include "log/log_exit.h"
#include "platform/clock.h"
#include "shell/settings.h"

namespace kqvx::test {
namespace {

// Clears the buffer, the counters, the run list, the tick deadlines and the file in use, so no
// state from an earlier test reaches the next one.
void ForgetLogState() {
  log::SampleBuffer.Records.fill({});
  log::SampleCount = 0;
  log::SampleRuns.Clear();
  log::NextSampleTick = 0;
  log::NextFlushTick = 0;
  log::WriteCount = 0;
  log::LogFileName.clear();
  log::LogFileDay = 0;
}

}  // namespace

LogRun::LogRun() {
  platform::SetMonotonicSourceForTest([this] { return clockMs.load(); });
  platform::SetNowSourceForTest([this] { return platform::DateTime(nowDays.load()); });
  shell::SetDefaultSettings(shell::Settings);
  SetLink(dataFolder, "KQV3-400", {"TM-4", "CS-1", "", "NW-2"});
  ForgetLogState();
  // InitLogWriter reads the clock at kStartMs; the minute added right after puts the tests past
  // the writer's too-early time.
  clockMs = kStartMs;
  log::InitLogWriter();
  clockMs = kStartMs + 60'000;
}

LogRun::~LogRun() {
  EXPECT_TRUE(log::WaitForLogWriter(kBoundMs)) << "the writer did not end";
  platform::SetMonotonicSourceForTest({});
  platform::SetNowSourceForTest({});
}

void LogRun::SetCurrent(int mark) const {
  link::TMeasurementRecord record = ExampleRecord();
  record.DI1 = mark;
  link::AnnounceMainValues(record);
  link::SetPulseCounters(mark, 0);
  link::TakeAnnouncedRecord(nowDays.load(), 1);
}

void LogRun::FillSamples(int first, int last) {
  for (int i = first; i <= last; ++i) {
    link::TMeasurementRecord& record = log::SampleBuffer.Records[static_cast<std::size_t>(i)];
    record = ExampleRecord();
    record.DI1 = i;
    log::SampleRuns.Note(i);
  }
  log::SampleCount = last;
}

void SetLink(const std::string& folder, const std::string& mainUnit,
             const std::array<std::string, link::ModuleCount>& modules) {
  shell::SetDataFolder(folder);
  link::EditInstrumentInfo([&](link::TInstrumentInfo& info) {
    info = {};
    info.MainUnitName = mainUnit;
    info.ModuleName = modules;
  });
}

std::vector<int> RowMarks(const std::string& fileName) {
  std::istringstream lines(ReadFile(fileName));
  std::vector<int> marks;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("#")) {
      // DI1 is the second-last field, between the last two tabs: for a row ending "\t-5\t7", di2
      // is the tab before 7, and stoi reads "-5" and stops at that tab.
      const std::size_t di2 = line.rfind('\t');
      marks.push_back(std::stoi(line.substr(line.rfind('\t', di2 - 1) + 1)));
    }
  }
  return marks;
}

std::vector<int> Marks(int first, int last) {
  std::vector<int> marks(static_cast<std::size_t>(last - first + 1));
  std::iota(marks.begin(), marks.end(), first);
  return marks;
}

}  // namespace kqvx::test

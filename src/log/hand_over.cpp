#include "log/hand_over.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <system_error>

#include "link/shared_data.h"
#include "log/measurement_row.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "shell/comm_log.h"
#include "shell/device_event.h"
#include "shell/settings.h"

namespace kqvx::log {

link::TRecordBuffer SampleBuffer;
std::int32_t SampleCount = 0;
TSampleRuns SampleRuns;
std::int64_t NextSampleTick = 0;
std::int64_t NextFlushTick = 0;
link::TRecordBuffer WriteBuffer;
std::int32_t WriteCount = 0;
std::vector<TBatchFile> WriteFiles;
std::string LogFileName;
std::uint16_t LogFileDay = 0;
std::weak_ptr<TSaveLogTH> LogWriter;
std::atomic<bool> WriterBusy{false};

namespace {

// 0.0006 days; measured on the monotonic clock, so that a wall clock set back
// cannot refuse hand-overs.
constexpr std::int64_t kTooEarlyMs = 51'840;
constexpr std::int64_t kFlushPeriodMs = 600'000;
// Per second of the saving period.
constexpr std::int64_t kSampleStepMs = 995;

std::int64_t startTick = 0;
bool dropLogged = false;  // in this batch

void NoteDroppedSnapshot() {
  if (!dropLogged) {
    dropLogged = true;
    shell::AddCommLog("Measurements to file Error: sample buffer full, samples dropped...");
  }
}

enum class THandOver {
  Regular,  // too few below index 2: the first batch of a run needs two snapshots, later ones three
  Final,    // the program's last: no later one would take the rest
};

TLogWriteResult HandOverRule(THandOver kind) {
  if (shell::Settings.SavePeriodS < 0) {
    return lwDisabled;
  }
  if (platform::MonotonicMs() - startTick < kTooEarlyMs) {
    return lwTooEarly;
  }
  if (kind == THandOver::Regular ? SampleCount < 2 : SampleRuns.Runs().empty()) {
    return lwTooFew;
  }
  return WriterBusy.load() ? lwBusy : lwStarted;
}

// The outcome is not looked at: a folder that cannot be made shows up as the
// writer's error when it creates the file.
void CreateFolder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ignored);
}

std::string FolderOf(const std::string& fileName) {
  return fileName.substr(0, fileName.rfind('/') + 1);
}

// The rows of `run`, up to index `end` (not included), and their file: the file
// in use when it lies in the run's folder, else a new one named `newName`.
TBatchFile RunFile(const TSampleRun& run, std::int32_t end, const std::string& inUse,
                   const std::string& newName) {
  const TLinkTexts& link = *run.Texts;
  CreateFolder(link.Folder);
  return {FolderOf(inUse) == link.Folder ? inUse : link.Folder + newName,
          UnitAndModulesLine(link.Names),
          std::span(WriteBuffer.Records)
              .subspan(static_cast<std::size_t>(run.First),
                       static_cast<std::size_t>(end - run.First))};
}

// The file of each link's rows: a new name, the hand-over's time, at the first
// hand-over of a day and for a folder that is not the one of the file in use
// (a connection to another instrument); else the file in use. Every run of
// the batch is measured against the file in use before the batch, so a batch
// of one run is named as batches always were; of several runs, those in the
// folder in use on the same day are appended to its file, and every other
// folder gets a new file (shared by its runs, as they get the same name). The
// file in use afterwards is the last run's.
void ChooseFiles(platform::DateTime now) {
  const auto day = static_cast<std::uint16_t>(std::stoi(now.Format("d")));
  const std::string inUse = day == LogFileDay ? LogFileName : std::string();
  const std::string newName = now.Format("yyyy-mm-dd_hh-nn-ss") + ".txt";
  const std::vector<TSampleRun>& runs = SampleRuns.Runs();
  WriteFiles.clear();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::int32_t end = i + 1 < runs.size() ? runs[i + 1].First : WriteCount + 1;
    WriteFiles.push_back(RunFile(runs[i], end, inUse, newName));
  }
  if (!WriteFiles.empty()) {
    LogFileName = WriteFiles.back().FileName;
    LogFileDay = day;
  }
}

void HandOver() {
  // Only the snapshots taken: a copy of the whole buffer would make all of
  // WriteBuffer resident for good at the first hand-over, 1.1 MB for batches
  // that are mostly far smaller.
  std::copy_n(SampleBuffer.Records.begin(), SampleCount + 1, WriteBuffer.Records.begin());
  WriteCount = SampleCount;
  ChooseFiles(platform::DateTime::Now());
  WriterBusy.store(true);
  try {
    LogWriter = platform::Thread::Create<TSaveLogTH>(std::span<const TBatchFile>(WriteFiles));
  } catch (...) {
    WriterBusy.store(false);  // the snapshots are still there, for the next hand-over
    throw;
  }
  SampleCount = -1;
  SampleRuns.Clear();
  dropLogged = false;
  shell::PostDeviceEvent(shell::evLogWriteStarted, WriteCount);
}

TLogWriteResult StartHandOver(THandOver kind) {
  const TLogWriteResult result = HandOverRule(kind);
  if (result == lwBusy) {
    shell::PostDeviceEvent(shell::evLogWriterBusy, 1);
  } else if (result == lwStarted) {
    HandOver();
  }
  return result;
}

}  // namespace

void InitLogWriter() {
  WriterBusy.store(false);
  startTick = platform::MonotonicMs();
}

void TakeSample(const StatusTextSink& showStatus) {
  const std::int64_t now = platform::MonotonicMs();
  if (now < NextSampleTick) {
    return;
  }
  NextSampleTick = now + shell::Settings.SavePeriodS * kSampleStepMs;
  if (SampleCount >= LastSampleIndex) {
    // No room: only a hand-over can make some.
    PeriodicFlush(showStatus);
    if (SampleCount >= LastSampleIndex) {
      NoteDroppedSnapshot();
      return;
    }
  }
  ++SampleCount;
  SampleBuffer.Records[static_cast<std::size_t>(SampleCount)] = link::CurrentRecord();
  SampleRuns.Note(SampleCount);
  if (now > NextFlushTick) {
    PeriodicFlush(showStatus);
  }
  if (SampleCount > FlushAboveIndex) {
    PeriodicFlush(showStatus);
  }
}

void PeriodicFlush(const StatusTextSink& showStatus) {
  NextFlushTick = platform::MonotonicMs() + kFlushPeriodMs;
  if (const TLogWriteResult result = StartLogWrite(); result != lwStarted) {
    showStatus(HandOverResultText(result));
  }
}

TLogWriteResult StartLogWrite() { return StartHandOver(THandOver::Regular); }

TLogWriteResult StartFinalLogWrite() { return StartHandOver(THandOver::Final); }

std::string HandOverResultText(TLogWriteResult result) {
  return " Writing data to measurement file, result:" + std::to_string(result);
}

std::string CloseResultText(TLogWriteResult result) {
  return " Writing data to measurement file " + std::to_string(result);
}

}  // namespace kqvx::log

#include "log/hand_over.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <system_error>

#include "link/shared_data.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "shell/comm_log.h"
#include "shell/device_event.h"
#include "shell/settings.h"

namespace kqvx::log {

link::TRecordBuffer SampleBuffer;
std::int32_t SampleCount = 0;
std::int64_t NextSampleTick = 0;
std::int64_t NextFlushTick = 0;
link::TRecordBuffer WriteBuffer;
std::int32_t WriteCount = 0;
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
TLogWriteResult lastResult = lwStarted;
bool dropLogged = false;  // in this batch

void NoteDroppedSnapshot() {
  if (!dropLogged) {
    dropLogged = true;
    shell::AddCommLog("Measurements to file Error: sample buffer full, samples dropped...");
  }
}

TLogWriteResult HandOverRule() {
  if (shell::Settings.SavePeriodS < 0) {
    return lwDisabled;
  }
  if (platform::MonotonicMs() - startTick < kTooEarlyMs) {
    return lwTooEarly;
  }
  if (SampleCount < 2) {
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

// A new name at the first hand-over of a day, and when the data folder is no
// longer the file's (a connection to another instrument).
void ChooseFileName(const std::string& folder, platform::DateTime now) {
  const auto day = static_cast<std::uint16_t>(std::stoi(now.Format("d")));
  if (day != LogFileDay || FolderOf(LogFileName) != folder) {
    LogFileName = folder + now.Format("yyyy-mm-dd_hh-nn-ss") + ".txt";
    LogFileDay = day;
  }
}

void HandOver() {
  // Only the snapshots taken: a copy of the whole buffer would make all of
  // WriteBuffer resident for good at the first hand-over, 1.1 MB for batches
  // that are mostly far smaller.
  std::copy_n(SampleBuffer.Records.begin(), SampleCount + 1, WriteBuffer.Records.begin());
  WriteCount = SampleCount;
  SampleCount = -1;
  const std::string folder = shell::DataFolder();
  CreateFolder(folder);
  ChooseFileName(folder, platform::DateTime::Now());
  WriterBusy.store(true);
  try {
    LogWriter = platform::Thread::Create<TSaveLogTH>(
        LogFileName, std::span(WriteBuffer.Records).first(static_cast<std::size_t>(WriteCount) + 1));
  } catch (...) {
    SampleCount = WriteCount;  // the snapshots are still there, for the next hand-over
    WriterBusy.store(false);
    throw;
  }
  dropLogged = false;
  shell::PostDeviceEvent(shell::evLogWriteStarted, WriteCount);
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

TLogWriteResult StartLogWrite() {
  lastResult = HandOverRule();
  if (lastResult == lwBusy) {
    shell::PostDeviceEvent(shell::evLogWriterBusy, 1);
  } else if (lastResult == lwStarted) {
    HandOver();
  }
  return lastResult;
}

TLogWriteResult LastLogWriteResult() { return lastResult; }

std::string HandOverResultText(TLogWriteResult result) {
  return " Writing data to measurement file, result:" + std::to_string(result);
}

std::string CloseResultText(TLogWriteResult result) {
  return " Writing data to measurement file " + std::to_string(result);
}

}  // namespace kqvx::log

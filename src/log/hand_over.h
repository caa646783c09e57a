#pragma once
// Sampling and hand-over. Snapshots of the current record are taken at the
// saving period into SampleBuffer; batches go to one writer thread at a time:
// every ten minutes, when the buffer is nearly full, and at disconnect, close
// and session end. Everything here runs on the GUI thread, except that the
// writer clears WriterBusy.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/measurement_record.h"
#include "log/sample_runs.h"
#include "log/save_log_thread.h"

namespace kqvx::log {

enum TLogWriteResult : std::int32_t {
  lwStarted = 1,   // the batch was handed over and a writer started
  lwBusy = -1,     // a writer is still running
  lwDisabled = -2, // saving is off
  lwTooEarly = -3, // the program started less than 51.84 s ago
  lwTooFew = -4,   // fewer snapshots than needed
};

// The last index of the buffers.
inline constexpr std::int32_t LastSampleIndex = link::RecordBufferCapacity - 1;
// A snapshot stored above this index asks for a hand-over at once.
inline constexpr std::int32_t FlushAboveIndex = 3600;

// Snapshots since the last hand-over; the first batch of a run starts at index
// 1, every later one at 0.
extern link::TRecordBuffer SampleBuffer;
// Index of the last snapshot stored in SampleBuffer; -1 right after a hand-over.
extern std::int32_t SampleCount;
// The links that took the snapshots in SampleBuffer.
extern TSampleRuns SampleRuns;
// Monotonic ms: the earliest time of the next snapshot.
extern std::int64_t NextSampleTick;
// Monotonic ms: the time after which the next periodic hand-over is due.
extern std::int64_t NextFlushTick;
// The batch that the writer reads, indices 0 to WriteCount.
extern link::TRecordBuffer WriteBuffer;
extern std::int32_t WriteCount;
// The batch's rows of each link, with their files: what the writer writes.
extern std::vector<TBatchFile> WriteFiles;
// The measurement file in use (the last one of the last batch), and the day of
// the month on which it was named.
extern std::string LogFileName;
extern std::uint16_t LogFileDay;
// The writer last started; it frees itself when it ends.
extern std::weak_ptr<TSaveLogTH> LogWriter;
// A writer is running: set before it starts, cleared by it as its last act.
extern std::atomic<bool> WriterBusy;

// Where a hand-over result is shown: the status bar of the window.
using StatusTextSink = std::function<void(const std::string&)>;

// At program start: no writer is busy, and "too early" counts from now on the
// monotonic clock.
void InitLogWriter();

// After each refresh with real values while saving is on: a snapshot of the
// current record once the saving period (995 ms per second) has passed, then
// the periodic hand-over when it is due, and again when the snapshot went above
// index 3600. A snapshot that finds the buffer full while the hand-over is
// refused is dropped; the first drop of a batch is logged.
void TakeSample(const StatusTextSink& showStatus);
// The next periodic hand-over in ten minutes; hands over now and shows a refusal.
void PeriodicFlush(const StatusTextSink& showStatus);

// Hands the snapshots over to a new writer unless saving is off, the program
// started too recently, fewer than two snapshots wait or a writer is busy
// (tested in this order). Posts evLogWriterBusy (1) when a writer is busy and
// evLogWriteStarted (the last index handed over) when one has started. Never
// waits for the writer. Throws std::system_error when no writer can be made;
// the snapshots then stay for the next hand-over. Each snapshot goes to the
// file of the link that took it.
TLogWriteResult StartLogWrite();
// The program's last hand-over: as StartLogWrite, but one snapshot is enough,
// since no later hand-over will come for the rest. Refused as too few only
// when no snapshot was taken since the last hand-over.
TLogWriteResult StartFinalLogWrite();

// " Writing data to measurement file, result:" and the result.
std::string HandOverResultText(TLogWriteResult result);
// " Writing data to measurement file " and the result, as the window's close shows it.
std::string CloseResultText(TLogWriteResult result);

}  // namespace kqvx::log

// The measurement log's two costs: the writer's for a full batch of 3601 rows
// (on tmpfs, so that the disk does not hide the program's own work), and the
// GUI thread's for one hand-over.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/measurement_record.h"
#include "log/hand_over.h"
#include "log/log_exit.h"
#include "log/measurement_file.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "shell/settings.h"

namespace {

using kqvx::link::TMeasurementRecord;

constexpr int kBatchRows = 3601;
constexpr double kSecond = 1.0 / 86400;

// Snapshots one second apart, none alike, with values from a few units (power
// factors, currents) to millions (energies in Wh), some negative.
TMeasurementRecord Snapshot(int i) {
  TMeasurementRecord record;
  record.Time = kqvx::platform::DateTime::FromParts(2026, 12, 13, 14, 3, 9).Days() + i * kSecond;
  record.Device = 1;
  double magnitude = 0.97;
  for (int v = 0; v < kqvx::link::MainValueCount; ++v) {
    magnitude = magnitude > 1e6 ? 0.97 : magnitude * 7.3;
    kqvx::link::RecordValue(record, v) = (v % 5 == 4 ? -1 : 1) * magnitude * (1 + i * 1e-4);
  }
  record.DI1 = i;
  record.DI2 = -i;
  return record;
}

// A fresh folder on tmpfs, removed at the end.
class ShmFolder {
public:
  ShmFolder() {
    std::string pattern = "/dev/shm/kqvx-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a folder in /dev/shm");
    }
    path_ = pattern + "/";
  }
  ShmFolder(const ShmFolder&) = delete;
  ShmFolder& operator=(const ShmFolder&) = delete;
  ~ShmFolder() { std::filesystem::remove_all(path_); }
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

// A new file: both header lines and 3601 rows.
void WriteFullBatch(benchmark::State& state) {
  std::vector<TMeasurementRecord> batch;
  for (int i = 1; i <= kBatchRows; ++i) {
    batch.push_back(Snapshot(i));
  }
  const ShmFolder folder;
  const std::string fileName = folder.Path() + "2026-12-13_14-03-09.txt";
  for (auto _ : state) {
    const std::string error = kqvx::log::WriteMeasurementFile(
        fileName, batch, "# Unit and modules\tKQV3-400 TM-4 CS-1  NW-2\n");
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.PauseTiming();
    std::filesystem::remove(fileName);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBatchRows);
}
BENCHMARK(WriteFullBatch)->Unit(benchmark::kMillisecond);

// StartLogWrite on the GUI thread: the block copy, the folder (already there
// after the first), the name and the writer's start. The writer's own work is
// waited for outside the timing.
void HandOverOnTheGuiThread(benchmark::State& state) {
  const ShmFolder folder;
  kqvx::shell::SetDataFolder(folder.Path() + "Wenk Daltrex Service/KQV3/10.0.0.7/");
  kqvx::platform::SetMonotonicSourceForTest([] { return std::int64_t{0}; });
  kqvx::log::InitLogWriter();
  kqvx::platform::SetMonotonicSourceForTest([] { return std::int64_t{1'000'000}; });
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i <= kBatchRows; ++i) {
      kqvx::log::SampleBuffer.Records[static_cast<std::size_t>(i)] = Snapshot(i);
      kqvx::log::SampleRuns.Note(i);
    }
    kqvx::log::SampleCount = kBatchRows;
    state.ResumeTiming();
    if (kqvx::log::StartLogWrite() != kqvx::log::lwStarted) {
      state.SkipWithError("the hand-over was refused");
      break;
    }
    state.PauseTiming();
    kqvx::log::WaitForLogWriter(10000);
    state.ResumeTiming();
  }
  kqvx::platform::SetMonotonicSourceForTest({});
}
BENCHMARK(HandOverOnTheGuiThread)->Unit(benchmark::kMicrosecond);

// What a snapshot adds to its copy: the link's texts compared with those of
// the snapshot before (unchanged, as they are but at a reconnect).
void NoteSnapshotLink(benchmark::State& state) {
  kqvx::shell::SetDataFolder("/home/user/Documents/Wenk Daltrex Service/KQV3/10.0.0.7/");
  kqvx::log::TSampleRuns runs;
  runs.Note(0);
  for (auto _ : state) {
    runs.Note(1);
    benchmark::DoNotOptimize(runs.Runs().data());
  }
}
BENCHMARK(NoteSnapshotLink)->Unit(benchmark::kNanosecond);

// The block copy alone, one of the hand-over's two parts.
void CopyRecordBuffer(benchmark::State& state) {
  for (auto _ : state) {
    kqvx::log::WriteBuffer = kqvx::log::SampleBuffer;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(sizeof(kqvx::link::TRecordBuffer)));
}
BENCHMARK(CopyRecordBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace

#pragma once
// The writer thread: appends one batch to the measurement files and ends. It
// frees itself; a file is open only while it writes to it.

#include <span>
#include <string>

#include "link/measurement_record.h"
#include "platform/thread.h"

namespace kqvx::log {

// The rows of one link in a batch, and the file that they go to.
struct TBatchFile {
  std::string FileName;
  std::string UnitAndModulesLine;  // the first header line, should the file be new
  std::span<const link::TMeasurementRecord> Rows;
};

class TSaveLogTH : public platform::Thread {
public:
  // `files` and their rows must stay unchanged until the writer has cleared WriterBusy.
  explicit TSaveLogTH(std::span<const TBatchFile> files);

protected:
  // Writes each file of the batch, shows each file error in a box on the GUI
  // thread and waits until it is closed, then clears WriterBusy as its last
  // act, on every way out.
  void Execute() override;

private:
  // In a box while the GUI thread still runs its loop; on stderr once it no
  // longer does or the session's end has closed the boxes.
  void ShowFileError(const std::string& text);

  std::span<const TBatchFile> files_;
};

}  // namespace kqvx::log

#pragma once
// The writer thread: appends one batch to the measurement file and ends. It
// frees itself; the file is open only while it runs.

#include <span>
#include <string>

#include "link/measurement_record.h"
#include "platform/thread.h"

namespace kqvx::log {

class TSaveLogTH : public platform::Thread {
public:
  // `rows` must stay unchanged until the writer has cleared WriterBusy.
  TSaveLogTH(std::string fileName, std::span<const link::TMeasurementRecord> rows);

protected:
  // Writes the batch, shows a file error in a box on the GUI thread and waits
  // until it is closed, then clears WriterBusy as its last act, on every way out.
  void Execute() override;

private:
  // In a box while the GUI thread still runs its loop; on stderr once it no
  // longer does or the session's end has closed the boxes.
  void ShowFileError(const std::string& text);

  std::string fileName_;
  std::span<const link::TMeasurementRecord> rows_;
};

}  // namespace kqvx::log

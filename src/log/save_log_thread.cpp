#include "log/save_log_thread.h"

#include <cstdio>

#include "log/hand_over.h"
#include "log/measurement_file.h"
#include "platform/gui/application.h"

namespace kqvx::log {
namespace {

// Clears WriterBusy when the body is left, also by an exception.
struct BusyClearer {
  BusyClearer() = default;
  BusyClearer(const BusyClearer&) = delete;
  BusyClearer& operator=(const BusyClearer&) = delete;
  ~BusyClearer() { WriterBusy.store(false); }
};

}  // namespace

TSaveLogTH::TSaveLogTH(std::span<const TBatchFile> files) : files_(files) {}

// Each file on its own: one that cannot be written leaves the others to be.
void TSaveLogTH::Execute() {
  const BusyClearer busy;
  for (const TBatchFile& file : files_) {
    const std::string error =
        WriteMeasurementFile(file.FileName, file.Rows, file.UnitAndModulesLine);
    if (!error.empty()) {
      ShowFileError(error);
    }
  }
}

void TSaveLogTH::ShowFileError(const std::string& text) {
  bool shown = false;
  Synchronize([&] {
    platform::gui::Application& application = platform::gui::Application::Instance();
    shown = !application.BoxesClosed();
    application.MessageBox(text, "KQVx Logger", platform::gui::BoxKind::Error,
                           platform::gui::BoxButtons::Ok);
  });
  if (!shown) {
    std::fprintf(stderr, "kqvx-logger: %s\n", text.c_str());
  }
}

}  // namespace kqvx::log

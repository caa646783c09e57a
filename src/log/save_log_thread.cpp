#include "log/save_log_thread.h"

#include <cstdio>
#include <utility>

#include "link/instrument_info.h"
#include "log/hand_over.h"
#include "log/measurement_file.h"
#include "log/measurement_row.h"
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

TSaveLogTH::TSaveLogTH(std::string fileName, std::span<const link::TMeasurementRecord> rows)
    : fileName_(std::move(fileName)), rows_(rows) {}

void TSaveLogTH::Execute() {
  const BusyClearer busy;
  // The names are copied under the lock that identification holds while it replaces them.
  const std::string error =
      WriteMeasurementFile(fileName_, rows_, UnitAndModulesLine(link::InstrumentInfo()));
  if (!error.empty()) {
    ShowFileError(error);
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

/*
 * Shuts logging down in order: ends the loop, waits a bounded time for the running writer, and
 * starts the final write only when that wait succeeds, so it never starts while the earlier writer
 * may still be running.
 */
#include "log/log_exit.h"

#include <cstdio>
#include <memory>

#include "log/hand_over.h"
#include "platform/guarded_call.h"
#include "platform/gui/application.h"

namespace kqvx::log {
namespace {

// Far more than one batch takes to write.
constexpr int kExitWaitMs = 5000;

bool WaitAtExit() {
  if (WaitForLogWriter(kExitWaitMs)) {
    return true;
  }
  std::fputs("kqvx-logger: the measurement file writer did not finish in time\n", stderr);
  return false;
}

}  // namespace

bool WaitForLogWriter(int timeoutMs) {
  const std::shared_ptr<TSaveLogTH> writer = LogWriter.lock();
  // A writer that was never started, or has already been freed, counts as finished.
  return writer == nullptr || writer->WaitFor(timeoutMs);
}

void FinishLogAtExit() {
  platform::gui::Application::Instance().Terminate();
  if (!WaitAtExit()) {
    return;
  }
  platform::CallGuarded("measurement log", [] {
    if (StartFinalLogWrite() == lwStarted) {
      WaitAtExit();
    }
  });
}

}  // namespace kqvx::log

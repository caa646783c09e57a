// Connecting, disconnecting, counting link errors, and restoring a lost link.

#include <string>

#include "link/link_events.h"
#include "link/pending_command.h"
#include "link/serial_polling_thread.h"
#include "link/tcp_polling_thread.h"
#include "log/hand_over.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/guarded_call.h"
#include "platform/gui/application.h"
#include "shell/device_event.h"
#include "shell/settings.h"
#include "window/panelmon.h"

namespace kqvx::window {
namespace {

using platform::gui::Application;

// Results that are no link errors: success, and the system's "connection timed out".
constexpr std::int32_t kNoError = 0;
constexpr std::int32_t kTimedOut = 110;
constexpr std::int32_t kLostAfter = 9;
constexpr std::int32_t kRestoreSeconds = 91;
constexpr std::uint32_t kErrorPauseMs = 100;
constexpr std::uint32_t kLostPauseMs = 50;
// The longest exchange of an ending thread: an RTU reply gathered at 9600 baud
// after its time-out, with room to spare.
constexpr std::int64_t kEndingThreadBoundMs = 5000;
// A thread that has posted its own evDisconnected has only its last log line left.
constexpr std::int64_t kSelfEndBoundMs = 1000;

// Waits at most `boundMs` for `thread` to end, handling messages meanwhile (its
// log lines need the GUI thread); then handles what it posted last. True when it ended.
bool WaitForThreadEnd(const platform::Thread& thread, std::int64_t boundMs) {
  Application& application = Application::Instance();
  const std::int64_t deadline = platform::MonotonicMs() + boundMs;
  while (!thread.WaitFor(1) && platform::MonotonicMs() < deadline) {
    application.ProcessMessages();
  }
  application.ProcessMessages();
  return thread.Finished();
}

}  // namespace

std::shared_ptr<link::PollingThread>& TWenkKQVx::ModeThread() {
  return shell::Settings.RtuMode ? SerialThread : TcpThread;
}

void TWenkKQVx::ConnectMNClick() {
  std::shared_ptr<link::PollingThread>& thread = ModeThread();
  if (thread && !thread->Terminated()) {
    return;  // one polling thread at a time
  }
  if (thread) {
    endingThread_ = thread;  // it failed by itself and may still be ending
  }
  // From here on, nothing that an older thread still posts reaches the window;
  // what it posted before is handled during the wait.
  link::SupersedeLinks();
  WaitForEndingThread();
  // A command left from before belongs to no link the user has now asked for:
  // a relay must not switch on a connection made long after the click.
  link::DropCommand();
  if (shell::Settings.RtuMode) {
    thread = platform::Thread::Create<link::TSerialTh>();
  } else {
    thread = platform::Thread::Create<link::TClntTcpTh>(adre->Text(), prte->Text());
  }
}

// The old thread finishes its exchange before it lets go of its socket or
// serial port (and its lock file); the new one starts only after that, and
// after what the old one posted before it was superseded has been handled. A
// connect of the old one gives up at once; should it still outlast the wait
// (a name that takes long to resolve), nothing it posts reaches the window.
void TWenkKQVx::WaitForEndingThread() {
  if (endingThread_) {
    WaitForThreadEnd(*endingThread_, kEndingThreadBoundMs);
    endingThread_.reset();
  }
}

void TWenkKQVx::DisconnectMNClick() {
  std::shared_ptr<link::PollingThread>& thread = ModeThread();
  restoreAttempt_ = false;
  if (!thread) {
    return;
  }
  platform::CallGuarded("terminate", [&] { thread->Terminate(); });
  shell::PostDeviceEvent(shell::evDisconnected, 0);
  endingThread_ = std::move(thread);
  thread.reset();
  CommErrorCount = 0;
  const log::TLogWriteResult result = log::StartLogWrite();
  if (result != log::lwStarted) {
    kqvxstb->SetSimpleText(log::HandOverResultText(result));
  }
}

void TWenkKQVx::HandleCommError(std::int32_t kind, std::int32_t code) {
  if (code == kNoError || code == kTimedOut) {
    return;
  }
  if (CommErrorCount > 1) {
    if (kind == shell::evReceiveResult) {
      AddLog("Recv Err: " + std::to_string(code) + " ... " + std::to_string(CommErrorCount));
    } else if (kind == shell::evSendResult) {
      AddLog("Send Err: " + std::to_string(code) + " ... " + std::to_string(CommErrorCount));
    }
    kqvxstb->SetSimpleText(platform::DateTime::Now().Format(" DDDD hh:nn:ss") +
                           " Communication Error: " + std::to_string(code));
  }
  ++CommErrorCount;
  platform::SleepMs(kErrorPauseMs);
  if (CommErrorCount > kLostAfter) {
    DeclareLinkLost();
  }
}

void TWenkKQVx::DeclareLinkLost() {
  DisconnectMNClick();
  platform::SleepMs(kLostPauseMs);
  Application::Instance().ProcessMessages();
  CommErrorCount = kLostAfter + 1;
  EnterLostState();
}

void TWenkKQVx::EnterLostState() {
  Application& application = Application::Instance();
  application.SetTitle("Communication lost!");
  AddLog("Try to restore communication...");
  SetCaption(application.Title());
  RestoreCountdown = kRestoreSeconds;
  restoretimer->SetEnabled(true);
}

void TWenkKQVx::restoretimerTimer() {
  --RestoreCountdown;
  shell::PostDeviceEvent(shell::evRestoreCountdown, RestoreCountdown);
  if (RestoreCountdown < 0) {
    AddLog("Re-Connecting.");
    CommErrorCount = 0;
    const bool linkUp = ModeThread() && !ModeThread()->Terminated();
    ConnectMNClick();
    restoreAttempt_ = !linkUp;
    CommErrorCount = 0;
    restoretimer->SetEnabled(false);
  }
}

// A thread that ends by itself leaves its reference in place; when it was the
// countdown's attempt, the instrument is still away: count down again. An
// evDisconnected of an older thread finds the attempt's thread running on.
void TWenkKQVx::RestartFailedRestore() {
  if (!restoreAttempt_ || !ModeThread()) {
    return;
  }
  const std::shared_ptr<link::PollingThread> attempt = ModeThread();
  if (!WaitForThreadEnd(*attempt, kSelfEndBoundMs) || ModeThread() != attempt ||
      !restoreAttempt_) {
    return;
  }
  restoreAttempt_ = false;
  ModeThread().reset();
  EnterLostState();
}

}  // namespace kqvx::window

// Connecting, disconnecting, counting link errors, and restoring a lost link.

#include <string>
#include <utility>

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
// How long a connect waits for the thread it replaces. Told to end, a thread
// gives up its exchange at once; only a host name that takes long to resolve
// can hold it longer, and it then posts nothing that reaches the window.
constexpr std::int64_t kEndingThreadBoundMs = 5000;
// A thread that has posted its own evDisconnected has only its last log line left.
constexpr std::int64_t kSelfEndBoundMs = 1000;

// Waits at most `boundMs` for `thread` to end, handling messages meanwhile (its
// log lines need the GUI thread); then handles what it posted last. True when
// it ended. The caller holds its own reference: whatever the handled messages
// do, the thread outlives the wait.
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

void TWenkKQVx::ConnectMNClick() { Connect(); }

// One polling thread at a time: while one runs or a connect is under way (it
// handles messages while it waits, so a second request can come inside it),
// a request does nothing. A connect asked for during the countdown ends it.
bool TWenkKQVx::Connect() {
  const std::shared_ptr<link::PollingThread>& current = ModeThread();
  if (connecting_ || (current && !current->Terminated())) {
    return false;
  }
  EndRestoreCountdown();
  if (current) {
    endingThread_ = std::move(ModeThread());  // it failed by itself and may still be ending
  }
  // From here on, nothing that an older thread still posts reaches the window;
  // what it posted before is handled during the wait.
  link::SupersedeLinks();
  connecting_ = true;
  connectDropped_ = false;
  WaitForEndingThread();
  connecting_ = false;
  if (connectDropped_) {
    return false;
  }
  // The late results of the old link, handled during the wait, count for nothing.
  CommErrorCount = 0;
  // A command left from before belongs to no link the user has now asked for:
  // a relay must not switch on a connection made long after the click.
  link::DropCommand();
  if (shell::Settings.RtuMode) {
    SerialThread = platform::Thread::Create<link::TSerialTh>();
  } else {
    TcpThread = platform::Thread::Create<link::TClntTcpTh>(adre->Text(), prte->Text());
  }
  return true;
}

// The old thread finishes before it lets go of its socket or serial port (and
// its lock file); the new one starts only after that, and after what the old
// one posted before it was superseded has been handled.
void TWenkKQVx::WaitForEndingThread() {
  if (const std::shared_ptr<link::PollingThread> ending = std::exchange(endingThread_, nullptr)) {
    WaitForThreadEnd(*ending, kEndingThreadBoundMs);
  }
}

// Whatever polls stops: the running thread, and a connect under way starts none.
void TWenkKQVx::DisconnectMNClick() {
  std::shared_ptr<link::PollingThread>& thread = ModeThread();
  restoreAttempt_ = false;
  connectDropped_ = connecting_;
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
  if (ModeThread()) {
    return;  // the user has connected meanwhile: that link stands
  }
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
    EndRestoreCountdown();
    restoreAttempt_ = Connect();
  }
}

// The timer stops and the count starts again, so that the new link's first
// error is not taken for the eleventh; no restore attempt is running then.
void TWenkKQVx::EndRestoreCountdown() {
  restoretimer->SetEnabled(false);
  CommErrorCount = 0;
  restoreAttempt_ = false;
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

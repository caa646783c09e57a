#include "link/polling_thread.h"

#include <utility>

#include "link/identify_instrument.h"
#include "link/link_events.h"
#include "link/num_text.h"
#include "link/poll_instrument.h"
#include "link/run_command.h"
#include "platform/clock.h"
#include "platform/fd_wait.h"
#include "platform/guarded_call.h"
#include "shell/comm_log.h"
#include "shell/device_event.h"

namespace kqvx::link {
namespace {

// Each turn sleeps this long: the resolution of the poll timing and about how
// long a command waits to be taken.
constexpr std::uint32_t kTurnMs = 10;

void PostEvent(shell::TDeviceEvent code) { PostLinkEvent(code, 0); }

}  // namespace

void PollingThread::Execute() {
  BelongToLink(link_);
  switch (ConnectAndIdentify()) {
    case TAfterStart::kLoop:
      RunLoop();
      break;
    case TAfterStart::kRelease:
      EndLink();
      break;
    case TAfterStart::kEnd:
      break;
  }
  PostEvent(shell::evDisconnected);
}

void PollingThread::LogLine(const std::string& text) {
  FStatusText = text;
  Synchronize([this] { ShowStatus(); });
}

StatusLogger PollingThread::Logger() {
  return [this](const std::string& text) { LogLine(text); };
}

PollingThread::TAfterStart PollingThread::ConnectAndIdentify() {
  PrepareLink();
  const int error = OpenConnection();
  if (error == 0) {
    LogLine(ConnectionLine());
    return Identify();
  }
  LogLine("Connection error:" + IntToText(error));
  Terminate();
  PostEvent(shell::evDisconnected);
  if (LoopsAfterFailedConnection()) {
    return TAfterStart::kLoop;  // the loop finds the terminate flag set and runs no turn
  }
  ReleaseConnection();
  return TAfterStart::kEnd;
}

// Only an error raised here ends the thread: failed replies travel as codes.
// The end request stops identification at the exchange under way. A thread
// told to end by then announces no running link: the window has shown the
// disconnect already, and would show the link connected again, with
// "Connect!" unavailable, until this thread's own end reached it.
PollingThread::TAfterStart PollingThread::Identify() {
  try {
    DropStrayInput();
    IdentifyInstrument(*this);
  } catch (const platform::WaitEnded&) {
  } catch (...) {
    AbandonLink("Initialization error:" + IntToText(ConnectionError()));
    return TAfterStart::kEnd;
  }
  return Terminated() ? TAfterStart::kRelease : TAfterStart::kLoop;
}

// The steps report failures as codes and raise nothing of their own; anything
// raised all the same ends the link in the open rather than the thread in silence.
void PollingThread::RunLoop() {
  try {
    LinkTransport().State().NextPollTick = 0;
    LogLine("Running...");
    PostEvent(shell::evConnected);
    PostEvent(shell::evShowMainUnit);
    RunTurns();
    EndLink();
  } catch (...) {
    AbandonLink("Polling error: " + platform::CurrentExceptionText());
  }
}

void PollingThread::EndLink() {
  LogLine("Ending Modbus" + std::string(LinkName()) + "...");
  ReleaseConnection();
}

// The end request gives up the exchange under way, and with it the turn.
void PollingThread::RunTurns() {
  try {
    while (!Terminated()) {
      RunTurn();
    }
  } catch (const platform::WaitEnded&) {
  }
}

// A command takes the place of the poll of its turn; a poll still due runs in
// the next turn.
void PollingThread::RunTurn() {
  if (CommandPosted()) {
    Synchronize([this] { TakeCommand(); });
  }
  PostActivity('*');
  platform::SleepMs(kTurnMs);
  const TPendingCommand command = std::exchange(FCommand, TPendingCommand{});
  if (command.Kind != ckNone) {
    RunCommand(LinkTransport(), command, Logger());
  } else if (platform::MonotonicMs() > LinkTransport().State().NextPollTick) {
    PollInstrument(*this);
  }
}

void PollingThread::AbandonLink(const std::string& text) {
  ReleaseConnection();
  PostEvent(shell::evDisconnected);
  LogLine(text);
}

void PollingThread::ShowStatus() { shell::AddCommLog(FStatusText); }

void PollingThread::TakeCommand() {
  ClearCommandPosted();
  if (PendingCommand.Kind != ckNone) {
    FCommand = PendingCommand;
    PendingCommand.Kind = ckNone;
  }
}

}  // namespace kqvx::link

#pragma once
// The one procedure of both polling threads: connect, identify, then a loop
// that takes the window's commands and polls when a poll is due, until the
// terminate flag is set. Told to end, the thread gives up the exchange under
// way at once (its socket or port watches the end descriptor), so it lets go
// of its connection within moments. The transports differ only in the steps
// below that each thread class supplies.
//
// The thread reports by device events and by log lines that it hands to the
// GUI thread (ShowStatus); it never touches a window control.

#include <cstdint>
#include <string>
#include <string_view>

#include "link/instrument_link.h"
#include "link/link_events.h"
#include "link/pending_command.h"
#include "platform/thread.h"

namespace kqvx::link {

class PollingThread : public platform::Thread, protected InstrumentLink {
 protected:
  PollingThread() = default;

  void Execute() final;

  // Logs one line: the GUI thread adds it to the communication log (ShowStatus)
  // while this thread waits. Dropped once the application is shutting down.
  void LogLine(const std::string& text);
  // LogLine as a transport's logger.
  StatusLogger Logger();

  // "TCP" or "RTU", as the start and end lines name the link.
  virtual std::string_view LinkName() const = 0;
  // Fresh link state and what else the transport does at the start.
  virtual void PrepareLink() = 0;
  // Opens the connection, logging the start line; returns the error number.
  virtual int OpenConnection() = 0;
  // The "Connected... " line.
  virtual std::string ConnectionLine() const = 0;
  // Clears what may wait on a new connection before the first request.
  virtual void DropStrayInput() = 0;
  // The connection's error number as it stands.
  virtual int ConnectionError() const = 0;
  virtual void ReleaseConnection() = 0;
  // Whether a failed connection still goes through the loop's start and end.
  virtual bool LoopsAfterFailedConnection() const = 0;

 private:
  // How the thread goes on once it has connected and identified, or failed to.
  enum class TAfterStart {
    kLoop,     // the loop, announced as running
    kRelease,  // told to end before the loop: the end line and the release only
    kEnd,      // the connection is released already
  };
  TAfterStart ConnectAndIdentify();
  TAfterStart Identify();
  void RunLoop();
  // The end line, then the release.
  void EndLink();
  void RunTurns();
  void RunTurn();
  // Ends the link after an error: release, evDisconnected, then the line.
  void AbandonLink(const std::string& text);
  // GUI thread: FStatusText into the communication log.
  void ShowStatus();
  void TakeCommand();

  std::string FStatusText;
  TPendingCommand FCommand;
  // The link begun last when the window made this thread.
  const std::uint64_t link_ = CurrentLink();
};

}  // namespace kqvx::link

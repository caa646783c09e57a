#include "platform/gui/session_events.h"

#include <X11/Xlib.h>
#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/guarded_call.h"
#include "platform/gui/application.h"
#include "platform/gui/session_manager.h"

namespace kqvx::platform::gui {
namespace {

SessionHandlers& Handlers() {
  static SessionHandlers handlers;
  return handlers;
}

// Each notification at most once, the query first, however the end arrives.
void RunQuery() {
  static bool queried = false;
  if (!std::exchange(queried, true) && Handlers().QueryEnd) {
    CallGuarded("session query", Handlers().QueryEnd);
  }
}

void RunSessionEnd() {
  static bool ended = false;
  RunQuery();
  if (!std::exchange(ended, true) && Handlers().End) {
    CallGuarded("session end", Handlers().End);
  }
}

void EndSession() {
  RunSessionEnd();
  Application::Instance().Terminate();
}

gboolean OnEndSignal(gpointer) {
  EndSession();
  return G_SOURCE_CONTINUE;
}

// Xlib ends the process when this returns; the program's own end comes first.
int OnDisplayLost(Display*) {
  RunSessionEnd();
  if (Handlers().AfterLostDisplay) {
    CallGuarded("lost display", Handlers().AfterLostDisplay);
  }
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace

void InstallSessionHandlers(SessionHandlers handlers) {
  Handlers() = std::move(handlers);
  // The manager's query comes before a shut-down; its "die" ends the session.
  ConnectToSessionManager(&RunQuery, &EndSession);
  g_unix_signal_add(SIGTERM, &OnEndSignal, nullptr);
  g_unix_signal_add(SIGHUP, &OnEndSignal, nullptr);
  XSetIOErrorHandler(&OnDisplayLost);
}

}  // namespace kqvx::platform::gui

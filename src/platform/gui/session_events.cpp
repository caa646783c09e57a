#include "platform/gui/session_events.h"

#include <X11/Xlib.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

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

// Nobody answers a box at the session's end: the open ones close, and a writer
// that fails during the end steps reports on stderr instead of in a new one.
void RunSessionEnd() {
  static bool ended = false;
  Application::Instance().CloseBoxes();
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

[[noreturn]] void EndWithoutWindow() {
  RunSessionEnd();
  if (Handlers().AfterLostWindow) {
    CallGuarded("lost window", Handlers().AfterLostWindow);
  }
  std::fflush(nullptr);
  std::_Exit(0);
}

// Xlib calls this from inside the toolkit's event source and ends the process
// when it returns, so the end steps run here, without the toolkit's loop: run
// from inside its own source it would only warn, and the display is gone.
int OnDisplayLost(Display*) {
  Application::Instance().LoseToolkit();
  EndWithoutWindow();
}

// The main window's own destructor unsets it first: any other destruction came
// from outside. The widgets still stand while this runs; after it the toolkit
// takes them down under the program.
void OnMainWindowDestroyed(GtkWidget* window, gpointer) {
  if (Application::Instance().MainWindow() == window) {
    EndWithoutWindow();
  }
}

}  // namespace

void InstallSessionHandlers(SessionHandlers handlers) {
  Handlers() = std::move(handlers);
  // The manager's query comes before a shut-down; its "die" ends the session.
  ConnectToSessionManager(&RunQuery, &EndSession);
  // Ctrl+C in the terminal that started the program ends it as a logout does.
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    g_unix_signal_add(signal, &OnEndSignal, nullptr);
  }
  XSetIOErrorHandler(&OnDisplayLost);
  if (void* window = Application::Instance().MainWindow()) {
    g_signal_connect(window, "destroy", G_CALLBACK(&OnMainWindowDestroyed), nullptr);
  }
}

}  // namespace kqvx::platform::gui

/*
 * Keeps one process-wide client. ConnectToSessionManager stores the two handlers and opens the
 * XSMP connection; each ICE connection's socket is then watched from the GLib loop, and incoming
 * messages reach OnSaveYourself and OnDie through SMlib's callbacks. A failed or dropped
 * connection is closed and set to null.
 */
#include "platform/gui/session_manager.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <glib.h>

#include <cstdlib>
#include <utility>

namespace kqvx::platform::gui {
namespace {

struct SessionClient {
  std::function<void()> queryEnd;
  std::function<void()> end;
  SmcConn connection = nullptr;
};

SessionClient& Client() {
  static SessionClient client;
  return client;
}

// The manager is gone (crashed or restarted): the program goes on without it.
// The connection is dropped below; ICE's own handler would end the process.
void OnIceIoError(IceConn) {}

void DropSessionManager() {
  // std::exchange nulls the connection before closing it, so a repeated call closes nothing.
  if (SmcConn connection = std::exchange(Client().connection, nullptr)) {
    SmcCloseConnection(connection, 0, nullptr);
  }
}

gboolean OnIceInput(GIOChannel*, GIOCondition, gpointer connection) {
  Bool replyReady = False;
  switch (IceProcessMessages(static_cast<IceConn>(connection), nullptr, &replyReady)) {
    case IceProcessMessagesSuccess:
      return G_SOURCE_CONTINUE;
    case IceProcessMessagesIOError:
      DropSessionManager();
      break;
    case IceProcessMessagesConnectionClosed:
      break;
  }
  // Both failure results end this watch by removing its source; only success keeps it.
  return G_SOURCE_REMOVE;
}

// Each ICE connection's socket is watched by the GUI thread's loop.
void OnIceConnection(IceConn connection, IcePointer, Bool opening, IcePointer* watchData) {
  if (!opening) {
    // The source id stored in watchData when the connection opened is removed as ICE reports the
    // connection closing.
    g_source_remove(static_cast<guint>(reinterpret_cast<gsize>(*watchData)));
    return;
  }
  GIOChannel* channel = g_io_channel_unix_new(IceConnectionNumber(connection));
  const guint source = g_io_add_watch(channel, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP),
                                      &OnIceInput, connection);
  // g_io_add_watch holds its own reference to the channel, so this one can go.
  g_io_channel_unref(channel);
  *watchData = reinterpret_cast<IcePointer>(static_cast<gsize>(source));
}

void OnSaveYourself(SmcConn connection, SmPointer, int, Bool shutdown, int, Bool) {
  if (shutdown && Client().queryEnd) {
    Client().queryEnd();  // the query is never refused
  }
  // Done is reported with success on every save-yourself, shut-down or not.
  SmcSaveYourselfDone(connection, True);
}

void OnDie(SmcConn, SmPointer) {
  // The connection is closed before the end handler runs.
  DropSessionManager();
  if (Client().end) {
    Client().end();
  }
}

void OnSaveComplete(SmcConn, SmPointer) {}
void OnShutdownCancelled(SmcConn, SmPointer) {}

}  // namespace

bool ConnectToSessionManager(std::function<void()> queryEnd, std::function<void()> end) {
  const char* manager = std::getenv("SESSION_MANAGER");
  // With an unset or empty SESSION_MANAGER no handlers are stored and no ICE hooks are set.
  if (manager == nullptr || *manager == '\0') {
    return false;
  }
  Client().queryEnd = std::move(queryEnd);
  Client().end = std::move(end);
  IceSetIOErrorHandler(&OnIceIoError);
  IceAddConnectionWatch(&OnIceConnection, nullptr);
  SmcCallbacks callbacks{};
  callbacks.save_yourself.callback = &OnSaveYourself;
  callbacks.die.callback = &OnDie;
  callbacks.save_complete.callback = &OnSaveComplete;
  callbacks.shutdown_cancelled.callback = &OnShutdownCancelled;
  char* clientId = nullptr;
  char error[256] = {};
  // Null network ids make SMlib read SESSION_MANAGER, and the null previous id asks for a new
  // client id, which is freed at once; a failure leaves the connection null.
  Client().connection = SmcOpenConnection(
      nullptr, nullptr, SmProtoMajor, SmProtoMinor,
      SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask |
          SmcShutdownCancelledProcMask,
      &callbacks, nullptr, &clientId, sizeof error, error);
  std::free(clientId);
  return Client().connection != nullptr;
}

}  // namespace kqvx::platform::gui

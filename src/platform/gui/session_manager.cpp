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

gboolean OnIceInput(GIOChannel*, GIOCondition, gpointer connection) {
  Bool replyReady = False;
  if (IceProcessMessages(static_cast<IceConn>(connection), nullptr, &replyReady) ==
      IceProcessMessagesIOError) {
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

// Each ICE connection's socket is watched by the GUI thread's loop.
void OnIceConnection(IceConn connection, IcePointer, Bool opening, IcePointer* watchData) {
  if (!opening) {
    g_source_remove(static_cast<guint>(reinterpret_cast<gsize>(*watchData)));
    return;
  }
  GIOChannel* channel = g_io_channel_unix_new(IceConnectionNumber(connection));
  const guint source = g_io_add_watch(channel, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP),
                                      &OnIceInput, connection);
  g_io_channel_unref(channel);
  *watchData = reinterpret_cast<IcePointer>(static_cast<gsize>(source));
}

void OnSaveYourself(SmcConn connection, SmPointer, int, Bool shutdown, int, Bool) {
  if (shutdown && Client().queryEnd) {
    Client().queryEnd();  // the query is never refused
  }
  SmcSaveYourselfDone(connection, True);
}

void OnDie(SmcConn connection, SmPointer) {
  SmcCloseConnection(connection, 0, nullptr);
  Client().connection = nullptr;
  if (Client().end) {
    Client().end();
  }
}

void OnSaveComplete(SmcConn, SmPointer) {}
void OnShutdownCancelled(SmcConn, SmPointer) {}

}  // namespace

bool ConnectToSessionManager(std::function<void()> queryEnd, std::function<void()> end) {
  const char* manager = std::getenv("SESSION_MANAGER");
  if (manager == nullptr || *manager == '\0') {
    return false;
  }
  Client().queryEnd = std::move(queryEnd);
  Client().end = std::move(end);
  IceAddConnectionWatch(&OnIceConnection, nullptr);
  SmcCallbacks callbacks{};
  callbacks.save_yourself.callback = &OnSaveYourself;
  callbacks.die.callback = &OnDie;
  callbacks.save_complete.callback = &OnSaveComplete;
  callbacks.shutdown_cancelled.callback = &OnShutdownCancelled;
  char* clientId = nullptr;
  char error[256] = {};
  Client().connection = SmcOpenConnection(
      nullptr, nullptr, SmProtoMajor, SmProtoMinor,
      SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask |
          SmcShutdownCancelledProcMask,
      &callbacks, nullptr, &clientId, sizeof error, error);
  std::free(clientId);
  return Client().connection != nullptr;
}

}  // namespace kqvx::platform::gui

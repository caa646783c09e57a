#pragma once
// Input for toolkit tests, handed to GTK as the X server's events would be:
// keys, pointer crossings and clicks, and a bounded wait for what the server
// does on its own time (mapping a window).

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstring>
#include <string_view>

namespace kqvx::test {

// Turns the loop until `done()` holds or ten seconds have passed; returns done().
template <class Done>
bool PumpUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Wakes the blocking iteration below, so the bound holds without events.
  const guint wake = g_timeout_add(
      10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    gtk_main_iteration_do(TRUE);
  }
  g_source_remove(wake);
  return done();
}

// Shows the toplevel and waits until the server has mapped it.
inline bool ShowAndWait(GtkWidget* toplevel) {
  gtk_widget_show(toplevel);
  return PumpUntil([toplevel] {
    GdkWindow* window = gtk_widget_get_window(toplevel);
    return window != nullptr && gdk_window_is_viewable(window);
  });
}

// A key press or release on the toplevel, as typed on the keyboard.
inline void SendKey(GtkWidget* toplevel, GdkEventType type, guint keyValue, guint state = 0) {
  GdkEvent* event = gdk_event_new(type);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(toplevel)));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.state = state;
  event->key.keyval = keyValue;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), keyValue, &keys, &count)) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
    g_free(keys);
  }
  gchar text[8] = {};
  if (const gunichar character = gdk_keyval_to_unicode(keyValue); character >= 32) {
    g_unichar_to_utf8(character, text);
  }
  event->key.string = g_strdup(text);
  event->key.length = static_cast<gint>(std::strlen(text));
  gtk_main_do_event(event);
  gdk_event_free(event);
}

inline void PressKey(GtkWidget* toplevel, guint keyValue, guint state = 0) {
  SendKey(toplevel, GDK_KEY_PRESS, keyValue, state);
  SendKey(toplevel, GDK_KEY_RELEASE, keyValue, state);
}

// Types the characters one key at a time (ASCII).
inline void TypeText(GtkWidget* toplevel, std::string_view text) {
  for (const char c : text) {
    PressKey(toplevel, gdk_unicode_to_keyval(static_cast<unsigned char>(c)));
  }
}

// The pointer entering or leaving `widget` (realized).
inline void SendCrossing(GtkWidget* widget, GdkEventType type) {
  GdkEvent* event = gdk_event_new(type);
  event->crossing.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
  event->crossing.send_event = TRUE;
  event->crossing.detail = GDK_NOTIFY_ANCESTOR;
  event->crossing.mode = GDK_CROSSING_NORMAL;
  gtk_widget_event(widget, event);
  gdk_event_free(event);
}

// A press or release of the first button at x, y of `widget` (realized).
inline void SendButton(GtkWidget* widget, GdkEventType type, double x = 1, double y = 1) {
  GdkEvent* event = gdk_event_new(type);
  event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
  event->button.send_event = TRUE;
  event->button.button = 1;
  event->button.x = x;
  event->button.y = y;
  gtk_widget_event(widget, event);
  gdk_event_free(event);
}

}  // namespace kqvx::test

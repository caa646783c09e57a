/*
 * Wraps a GTK status bar that shows one text at a time under a single context, and can serve as
 * the hint display's target while auto-hint is on.
 */
#include "platform/gui/status_bar.h"

#include <utility>

#include "platform/gui/gtk_text.h"
#include "platform/gui/hint_display.h"

namespace kqvx::platform::gui {

StatusBar::StatusBar(std::string name) : Control(std::move(name), gtk_statusbar_new(), nullptr) {
  gtk_statusbar_set_has_resize_grip(GTK_STATUSBAR(Inner()), FALSE);
}

StatusBar::~StatusBar() {
  if (autoHint_) {
    // Clears the hint sink only when this bar set it, so no sink keeps calling into a destroyed
    // bar.
    SetHintSink({});
  }
}

void StatusBar::SetSimpleText(const std::string& text) {
  text_ = text;
  GtkStatusbar* bar = GTK_STATUSBAR(Inner());
  const guint context = gtk_statusbar_get_context_id(bar, "text");
  // Popping first keeps at most one message on the context's stack, so the newest text shows.
  gtk_statusbar_pop(bar, context);
  gtk_statusbar_push(bar, context, ValidUtf8(text).c_str());
}

void StatusBar::Repaint() {
  GtkWidget* widget = Widget();
  if (gtk_widget_get_realized(widget)) {
    gtk_widget_queue_draw(widget);
    gdk_window_process_updates(gtk_widget_get_window(widget), TRUE);
  }
}

// The hint takes the place of the text, as a text set by the program would.
void StatusBar::SetAutoHint(bool on) {
  if (on) {
    SetHintSink([this](const std::string& hint) { SetSimpleText(hint); });
  } else if (autoHint_) {
    SetHintSink({});
  }
  autoHint_ = on;
}

}  // namespace kqvx::platform::gui

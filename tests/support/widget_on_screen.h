#pragma once
// Where a realized widget lies on the screen, for pointer input sent through
// the X server (x_test_input.h).

#include <gtk/gtk.h>

namespace kqvx::test {

struct ScreenPoint {
  int x;
  int y;
};

// The screen position of the point x, y of `widget`.
inline ScreenPoint OnScreen(GtkWidget* widget, int x, int y) {
  gint originX = 0;
  gint originY = 0;
  gdk_window_get_origin(gtk_widget_get_window(widget), &originX, &originY);
  if (!gtk_widget_get_has_window(widget)) {
    GtkAllocation area;
    gtk_widget_get_allocation(widget, &area);
    originX += area.x;
    originY += area.y;
  }
  return {originX + x, originY + y};
}

inline ScreenPoint CentreOf(GtkWidget* widget) {
  GtkAllocation area;
  gtk_widget_get_allocation(widget, &area);
  return OnScreen(widget, area.width / 2, area.height / 2);
}

// Nothing holds the pointer or the keyboard: no toolkit grab, no X grab.
inline bool NothingGrabbed() {
  return gtk_grab_get_current() == nullptr && gdk_pointer_is_grabbed() == FALSE;
}

}  // namespace kqvx::test

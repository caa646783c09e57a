#include "iconify_watch.h"

#include <gdk/gdkx.h>

#include <stdexcept>

#include "support/iconify_request.h"

namespace kqvx::test {

IconifyWatch::IconifyWatch()
    : display_(XOpenDisplay(gdk_display_get_name(gdk_display_get_default()))) {
  if (display_ == nullptr) {
    throw std::runtime_error("cannot open a second connection to the display");
  }
  // Iconify requests go to the root window for whoever manages substructure there.
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, False);
}

IconifyWatch::~IconifyWatch() { XCloseDisplay(display_); }

int IconifyWatch::RequestsFor(GtkWidget* window) {
  // Once the toolkit's requests are through the server, a round trip on our own
  // connection brings every event they caused.
  XSync(gdk_x11_display_get_xdisplay(gdk_display_get_default()), False);
  XSync(display_, False);
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (const std::optional<::Window> iconified = IconifyRequestOf(display_, event)) {
      ++requests_[*iconified];
    }
  }
  return requests_[GDK_WINDOW_XID(gtk_widget_get_window(window))];
}

}  // namespace kqvx::test

#pragma once
// Sees the requests by which the program asks the window manager to iconify one
// of its windows. Xvfb runs no window manager, so nothing changes on screen: the
// request is the one trace that minimising leaves.

#include <X11/Xlib.h>
#include <gtk/gtk.h>

#include <map>

namespace kqvx::test {

class IconifyWatch {
 public:
  // A second connection to the toolkit's display, listening on the root window.
  IconifyWatch();
  IconifyWatch(const IconifyWatch&) = delete;
  IconifyWatch& operator=(const IconifyWatch&) = delete;
  ~IconifyWatch();

  // The requests for `window` that the toolkit has sent up to this call.
  int RequestsFor(GtkWidget* window);

 private:
  Display* display_;
  Atom changeState_;
  std::map<::Window, int> requests_;
};

}  // namespace kqvx::test

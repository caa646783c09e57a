#pragma once
// Counts the requests by which this process asks the window manager to iconify
// one of its windows (see support/iconify_request.h).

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
  std::map<::Window, int> requests_;
};

}  // namespace kqvx::test

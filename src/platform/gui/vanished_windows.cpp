#include "platform/gui/vanished_windows.h"

#include <X11/X.h>
#include <X11/Xlib.h>

namespace kqvx::platform::gui {
namespace {

XErrorHandler toolkitHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    return 0;  // the window's destruction follows as an event of its own
  }
  return toolkitHandler != nullptr ? toolkitHandler(display, error) : 0;
}

}  // namespace

void IgnoreErrorsOnVanishedWindows() {
  const XErrorHandler previous = XSetErrorHandler(&OnXError);
  if (previous != &OnXError) {
    toolkitHandler = previous;
  }
}

}  // namespace kqvx::platform::gui

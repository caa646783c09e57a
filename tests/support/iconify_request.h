#pragma once
// How a program asks the window manager to iconify one of its windows: a
// WM_CHANGE_STATE message with IconicState, sent to the root window. Xvfb runs
// no window manager, so nothing changes on screen; the request is the one trace
// that minimising leaves.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

namespace kqvx::test {

// The window that `event` asks to iconify, when it is such a request.
inline std::optional<::Window> IconifyRequestOf(Display* display, const XEvent& event) {
  // Xlib keeps interned atoms, so this costs no round trip after the first time.
  if (event.type == ClientMessage &&
      event.xclient.message_type == XInternAtom(display, "WM_CHANGE_STATE", False) &&
      event.xclient.data.l[0] == IconicState) {
    return event.xclient.window;
  }
  return std::nullopt;
}

}  // namespace kqvx::test

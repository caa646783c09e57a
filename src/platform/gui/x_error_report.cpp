/*
 * Installs an X error handler that prints each protocol error on stderr and returns, so the
 * process keeps running.
 */
#include "platform/gui/x_error_report.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace kqvx::platform::gui {
namespace {

int OnXError(Display* display, XErrorEvent* error) {
  char text[128] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "X error: %s (request %u.%u, resource 0x%lx)\n", text,
               static_cast<unsigned>(error->request_code), static_cast<unsigned>(error->minor_code),
               error->resourceid);
  return 0;
}

}  // namespace

// The handler that was in place before is dropped, so errors no longer reach it.
void ReportXErrorsAndGoOn() { XSetErrorHandler(&OnXError); }

}  // namespace kqvx::platform::gui

#pragma once
// The end of the desktop session as the main window hears of it: first the
// query (may the application end?), then the end itself. It comes from SIGTERM
// or SIGHUP, and from losing the X display; after both notifications have run
// the application's loop ends, or, when the display is gone, `afterLostDisplay`
// runs and must not return.

#include <functional>

namespace kqvx::platform::gui {

struct SessionHandlers {
  std::function<void()> QueryEnd;
  std::function<void()> End;
  // With the display gone the loop cannot go on: the program's last steps.
  std::function<void()> AfterLostDisplay;
};

// GUI thread, after the toolkit is initialised.
void InstallSessionHandlers(SessionHandlers handlers);

}  // namespace kqvx::platform::gui

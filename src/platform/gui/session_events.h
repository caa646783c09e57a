#pragma once
// The end of the desktop session as the main window hears of it: first the
// query (may the application end?), then the end itself. It comes from SIGTERM,
// SIGHUP or SIGINT, from the session manager's "die", from losing the X display,
// and from another client destroying the main window. Any box still open closes
// as by its harmless answer first. After both notifications have run the
// application's loop ends, or, when the display or the main window is gone,
// `AfterLostWindow` runs and the process ends with status 0.

#include <functional>

namespace kqvx::platform::gui {

struct SessionHandlers {
  std::function<void()> QueryEnd;
  std::function<void()> End;
  // With the display or the main window gone the loop cannot go on: the
  // program's last steps.
  std::function<void()> AfterLostWindow;
};

// GUI thread, after the toolkit is initialised and the main window is set.
void InstallSessionHandlers(SessionHandlers handlers);

}  // namespace kqvx::platform::gui

#pragma once
// The test's own connection to the X display of the program under test: it
// finds the program's windows, closes them and types into them as a user with a
// window manager would, sees the program's requests to iconify a window (Xvfb
// runs no window manager to carry them out) and reads the primary selection.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kqvx::test {

class XClient {
 public:
  // Connects to the display named `name`, or by DISPLAY. Throws
  // std::runtime_error without one.
  explicit XClient(const char* name = nullptr);
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;
  ~XClient();

  // The visible top-level windows of the process `pid`.
  std::vector<::Window> VisibleWindows(pid_t pid);
  // Waits until the process shows a window (named `name`, when given); None when
  // it does not within `bound`.
  ::Window WaitForWindow(pid_t pid, const std::optional<std::string>& name,
                         std::chrono::milliseconds bound);
  // Waits until the process no longer shows `window`; false when it still
  // does after `bound`.
  bool WaitForWindowToGo(pid_t pid, ::Window window, std::chrono::milliseconds bound);
  // Waits until the program has asked the window manager to iconify `window`
  // (since this connection was made); false when it does not within `bound`.
  bool WaitForIconifyRequest(::Window window, std::chrono::milliseconds bound);
  // The window's title; nothing when it has none or is gone.
  std::optional<std::string> NameOf(::Window window);
  // Waits until the window's icon name (the program's application title) fits;
  // false when it does not within `bound`. The window must have been found by
  // VisibleWindows or WaitForWindow, so that its changes wake the wait.
  bool WaitForIconName(::Window window, const std::function<bool(const std::string&)>& fits,
                       std::chrono::milliseconds bound);
  // The same for the window's title (its caption).
  bool WaitForName(::Window window, const std::function<bool(const std::string&)>& fits,
                   std::chrono::milliseconds bound);

  // WM_DELETE_WINDOW, as a window manager sends it when the user closes the window.
  void AskToClose(::Window window);
  // Destroys `window` under its program, as a tool like `xdotool windowclose`
  // does: no question is asked.
  void Destroy(::Window window);
  // Gives `window` the keyboard focus, as clicking into it would.
  void Focus(::Window window);
  // Presses and releases the key with the `modifiers` held (ShiftMask, ...).
  void PressKey(::Window window, KeySym key, unsigned modifiers);
  // Presses and releases the keys one after the other, sent together: the
  // program finds them all waiting, and handles them before its own messages.
  void PressKeys(::Window window, const std::vector<KeySym>& keys);

  // Runs `select`, waits until some window takes the primary selection and
  // returns its text; nothing when no owner answers within `bound`.
  std::optional<std::string> SelectionAfter(const std::function<void()>& select,
                                            std::chrono::milliseconds bound);

 private:
  using Deadline = std::chrono::steady_clock::time_point;

  std::optional<::Window> FindWindow(pid_t pid, const std::optional<std::string>& name);
  std::optional<std::string> TextProperty(::Window window, Atom property);
  bool WaitForText(::Window window, Atom property,
                   const std::function<bool(const std::string&)>& fits,
                   std::chrono::milliseconds bound);
  std::optional<long> PidOf(::Window window);
  std::optional<std::string> PrimarySelection(Deadline deadline);
  // Handles the events that come until `found` holds; false at the deadline.
  bool WaitUntil(const std::function<bool()>& found, Deadline deadline);
  // The next event; every iconify request and every new owner of the primary
  // selection that passes is noted.
  std::optional<XEvent> NextEvent(Deadline deadline);
  void SendKey(::Window window, KeySym key, unsigned modifiers);

  Display* display_;
  ::Window root_;
  int fixesEventBase_ = 0;
  std::set<::Window> iconifyRequests_;
  std::uint64_t selectionClaims_ = 0;
};

}  // namespace kqvx::test

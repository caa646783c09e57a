/*
 * An Xlib connection that finds a program's top-level windows by their _NET_WM_PID, reads their
 * text properties, sends them close requests and synthetic keys, and reads the PRIMARY selection.
 * Every wait goes through WaitUntil, which rechecks a condition after each event that NextEvent
 * returns until a steady-clock deadline. NextEvent also records iconify requests and new selection
 * owners in iconifyRequests_ and selectionClaims_, which WaitForIconifyRequest and SelectionAfter
 * read. Title and icon-name waits are woken only on windows that VisibleWindows has selected
 * PropertyChangeMask on. Sending calls end with XSync, so the server has the request before they
 * return.
 */
#include "x_client.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "platform/fd_wait.h"
#include "support/display_connection.h"
#include "support/iconify_request.h"

namespace kqvx::test {
namespace {

// Other programs on the display (tests running beside us) open and close
// windows all the time; one that goes while we look at it is simply skipped.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

std::chrono::steady_clock::time_point DeadlineAfter(std::chrono::milliseconds bound) {
  return std::chrono::steady_clock::now() + bound;
}

}  // namespace

XClient::XClient(const char* name)
    : display_(ConnectToDisplay([name] { return XOpenDisplay(name); })) {
  if (display_ == nullptr) {
    throw std::runtime_error("cannot open the display");
  }
  // The handler is process-wide: a BadWindow from a window that vanishes between XQueryTree and
  // the next request is ignored instead of ending the test.
  XSetErrorHandler(&IgnoreErrors);
  int errorBase = 0;
  // The event base is kept so that NextEvent can recognise XFixesSelectionNotify among ordinary
  // events.
  if (!XFixesQueryExtension(display_, &fixesEventBase_, &errorBase)) {
    throw std::runtime_error("the display has no XFIXES extension");
  }
  root_ = DefaultRootWindow(display_);
  // Windows mapped on the root wake the waits for a window; iconify requests
  // go to the root for whoever manages its substructure.
  XSelectInput(display_, root_, SubstructureNotifyMask);
  // Syncs so that the root subscription is in place before the first wait begins.
  XSync(display_, False);
}

XClient::~XClient() { XCloseDisplay(display_); }

// Scans the root's direct children and keeps those that are viewable and carry this pid; a window
// without _NET_WM_PID gives nullopt, which never equals pid.
std::vector<::Window> XClient::VisibleWindows(pid_t pid) {
  std::vector<::Window> windows;
  ::Window rootReturn = None;
  ::Window parent = None;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display_, root_, &rootReturn, &parent, &children, &count) == 0) {
    return windows;
  }
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    // Fails (and the window is skipped) when the window has gone since XQueryTree listed it.
    if (XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
        attributes.map_state == IsViewable && PidOf(children[i]) == pid) {
      // A new caption wakes the waits for a window of that name.
      XSelectInput(display_, children[i], PropertyChangeMask);
      windows.push_back(children[i]);
    }
  }
  XFree(children);
  return windows;
}

::Window XClient::WaitForWindow(pid_t pid, const std::optional<std::string>& name,
                                std::chrono::milliseconds bound) {
  std::optional<::Window> window;
  // The lambda stores each search result, so the window found on the final check survives the
  // wait; when the deadline passes first, None is returned.
  WaitUntil([&] { return (window = FindWindow(pid, name)).has_value(); }, DeadlineAfter(bound));
  return window.value_or(None);
}

bool XClient::WaitForWindowToGo(pid_t pid, ::Window window, std::chrono::milliseconds bound) {
  return WaitUntil(
      [&] {
        const std::vector<::Window> shown = VisibleWindows(pid);
        // Also holds once the window is unmapped, not only once it is destroyed.
        return std::find(shown.begin(), shown.end(), window) == shown.end();
      },
      DeadlineAfter(bound));
}

bool XClient::WaitForIconifyRequest(::Window window, std::chrono::milliseconds bound) {
  // The set keeps every request seen since the connection was made, so one noted during an earlier
  // wait still counts.
  return WaitUntil([&] { return iconifyRequests_.contains(window); }, DeadlineAfter(bound));
}

std::optional<std::string> XClient::NameOf(::Window window) {
  return TextProperty(window, XA_WM_NAME);
}

bool XClient::WaitForIconName(::Window window, const std::function<bool(const std::string&)>& fits,
                              std::chrono::milliseconds bound) {
  return WaitForText(window, XA_WM_ICON_NAME, fits, bound);
}

bool XClient::WaitForName(::Window window, const std::function<bool(const std::string&)>& fits,
                          std::chrono::milliseconds bound) {
  return WaitForText(window, XA_WM_NAME, fits, bound);
}

bool XClient::WaitForText(::Window window, Atom property,
                          const std::function<bool(const std::string&)>& fits,
                          std::chrono::milliseconds bound) {
  return WaitUntil(
      [&] {
        // A missing property keeps the wait going rather than failing it.
        const std::optional<std::string> text = TextProperty(window, property);
        return text && fits(*text);
      },
      DeadlineAfter(bound));
}

// The standard WM_PROTOCOLS client message; with an empty event mask XSendEvent delivers it to the
// client that created the window.
void XClient::AskToClose(::Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

void XClient::Destroy(::Window window) {
  XDestroyWindow(display_, window);
  XSync(display_, False);
}

void XClient::Focus(::Window window) {
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XSync(display_, False);
}

void XClient::PressKey(::Window window, KeySym key, unsigned modifiers) {
  // Syncs after a single key, whereas PressKeys syncs once after all its keys so that they arrive
  // together.
  SendKey(window, key, modifiers);
  XSync(display_, False);
}

void XClient::PressKeys(::Window window, const std::vector<KeySym>& keys) {
  for (const KeySym key : keys) {
    SendKey(window, key, 0);
  }
  XSync(display_, False);
}

void XClient::SendKey(::Window window, KeySym key, unsigned modifiers) {
  XEvent event{};
  event.xkey.display = display_;
  event.xkey.window = window;
  event.xkey.root = root_;
  event.xkey.time = CurrentTime;
  event.xkey.same_screen = True;
  event.xkey.state = modifiers;
  // Looked up in the current keymap; a keysym bound to no key gives keycode 0.
  event.xkey.keycode = XKeysymToKeycode(display_, key);
  for (const int type : {KeyPress, KeyRelease}) {
    event.xkey.type = type;
    XSendEvent(display_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
}

std::optional<std::string> XClient::SelectionAfter(const std::function<void()>& select,
                                                   std::chrono::milliseconds bound) {
  const Deadline deadline = DeadlineAfter(bound);
  // Subscribes and syncs before `select` runs, so that an owner change caused by `select` cannot
  // come before the subscription.
  XFixesSelectSelectionInput(display_, root_, XA_PRIMARY, XFixesSetSelectionOwnerNotifyMask);
  XSync(display_, False);
  std::uint64_t claimsSeen = selectionClaims_;
  select();
  std::optional<std::string> text;
  // An owner may let the selection go again before it answers (a message box
  // takes and drops it as it opens); then the next owner is asked.
  while (!text && WaitUntil([&] { return selectionClaims_ > claimsSeen; }, deadline)) {
    claimsSeen = selectionClaims_;
    text = PrimarySelection(deadline);
  }
  // A mask of 0 ends the subscription, so later owner changes are not counted against the next
  // call.
  XFixesSelectSelectionInput(display_, root_, XA_PRIMARY, 0);
  return text;
}

std::optional<::Window> XClient::FindWindow(pid_t pid, const std::optional<std::string>& name) {
  for (const ::Window window : VisibleWindows(pid)) {
    if (!name || NameOf(window) == name) {
      return window;
    }
  }
  return std::nullopt;
}

std::optional<std::string> XClient::TextProperty(::Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long length = 0;
  unsigned long rest = 0;
  unsigned char* data = nullptr;
  // Reads the whole property, in whatever type it has; type None means the window lacks it. The
  // length counts items, which are bytes for 8-bit text.
  if (XGetWindowProperty(display_, window, property, 0, LONG_MAX / 4, False, AnyPropertyType, &type,
                         &format, &length, &rest, &data) != Success ||
      type == None) {
    return std::nullopt;
  }
  std::string text(reinterpret_cast<const char*>(data), length);
  XFree(data);
  return text;
}

std::optional<long> XClient::PidOf(::Window window) {
  Atom type = None;
  int format = 0;
  unsigned long length = 0;
  unsigned long rest = 0;
  unsigned char* data = nullptr;
  // Asks for a single 32-bit CARDINAL; Xlib hands back 32-bit data as longs, which is why it is
  // read as a long. Any other format or count gives nothing.
  if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False), 0, 1, False,
                         XA_CARDINAL, &type, &format, &length, &rest, &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  std::optional<long> pid;
  if (format == 32 && length == 1) {
    pid = *reinterpret_cast<const long*>(data);
  }
  XFree(data);
  return pid;
}

std::optional<std::string> XClient::PrimarySelection(Deadline deadline) {
  // A fresh 1x1 window that is never mapped receives the converted text, and is destroyed again on
  // every path.
  const ::Window requestor = XCreateSimpleWindow(display_, root_, 0, 0, 1, 1, 0, 0, 0);
  const Atom property = XInternAtom(display_, "KQVX_TEST_SELECTION", False);
  XConvertSelection(display_, XA_PRIMARY, XInternAtom(display_, "UTF8_STRING", False), property,
                    requestor, CurrentTime);
  std::optional<std::string> text;
  // Events that pass while it waits still go through NextEvent, so their iconify and owner
  // bookkeeping is kept; a SelectionNotify with property None means the owner gave no text.
  for (std::optional<XEvent> event = NextEvent(deadline); event; event = NextEvent(deadline)) {
    if (event->type == SelectionNotify && event->xselection.requestor == requestor) {
      if (event->xselection.property != None) {
        text = TextProperty(requestor, property);
      }
      break;
    }
  }
  XDestroyWindow(display_, requestor);
  return text;
}

bool XClient::WaitUntil(const std::function<bool()>& found, Deadline deadline) {
  // The condition is checked before any event, and again after every event of any kind.
  while (!found()) {
    if (!NextEvent(deadline)) {
      return false;
    }
  }
  return true;
}

std::optional<XEvent> XClient::NextEvent(Deadline deadline) {
  // Flushes first, so that requests queued by the caller reach the server before waiting on its
  // answer.
  XFlush(display_);
  // XPending reads what the socket holds; the fd is polled only while nothing is queued, for at
  // most the time left before the deadline.
  while (XPending(display_) == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    int error = 0;
    if (left.count() <= 0 || !platform::WaitForFd(ConnectionNumber(display_), POLLIN,
                                                  static_cast<int>(left.count()), error)) {
      return std::nullopt;
    }
  }
  XEvent event;
  XNextEvent(display_, &event);
  if (const std::optional<::Window> iconified = IconifyRequestOf(display_, event)) {
    iconifyRequests_.insert(*iconified);
  }
  if (event.type == fixesEventBase_ + XFixesSelectionNotify &&
      reinterpret_cast<const XFixesSelectionNotifyEvent&>(event).owner != None) {
    ++selectionClaims_;
  }
  return event;
}

}  // namespace kqvx::test

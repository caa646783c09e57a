/*
 * Fakes pointer and keyboard input through the XTEST extension on its own X connection. Each
 * public call ends with Sync, so its events have reached the server before it returns; Key alone
 * does not sync, and its callers do.
 */
#include "support/x_test_input.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>
#include <string>

namespace kqvx::test {
namespace {

// Without a delay, the server takes a faked event at once.
constexpr unsigned long kNow = CurrentTime;
constexpr unsigned kFirstButton = 1;

}  // namespace

// The display is closed here because a throwing constructor never reaches the destructor.
XTestInput::XTestInput(const char* name) : display_(XOpenDisplay(name)) {
  if (display_ == nullptr) {
    throw std::runtime_error("no X display");
  }
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor)) {
    XCloseDisplay(display_);
    throw std::runtime_error("the X server has no XTEST extension");
  }
}

XTestInput::~XTestInput() { XCloseDisplay(display_); }

void XTestInput::MoveTo(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, kNow);
  Sync();
}

void XTestInput::Click(int x, int y, unsigned holdMs) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, kNow);
  XTestFakeButtonEvent(display_, kFirstButton, True, kNow);
  // The server itself waits before the release, so the hold is what the
  // toolkit sees in the events' time stamps, whatever the test process does.
  XTestFakeButtonEvent(display_, kFirstButton, False, holdMs);
  Sync();
}

// Press and Release apart let a test drag between them.
void XTestInput::Press(int x, int y) { Button(x, y, true); }

void XTestInput::Release(int x, int y) { Button(x, y, false); }

// Keys go down in order and up in reverse, so {XK_Control_L, XK_a} gives Control down, a down, a
// up, Control up.
void XTestInput::PressChord(const std::vector<KeySym>& keys) {
  for (const KeySym key : keys) {
    Key(key, true);
  }
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    Key(*key, false);
  }
  Sync();
}

void XTestInput::PressChords(const std::vector<std::vector<KeySym>>& chords) {
  for (const std::vector<KeySym>& chord : chords) {
    PressChord(chord);
  }
}

void XTestInput::Type(std::string_view text) {
  for (const char c : text) {
    const KeySym key = static_cast<unsigned char>(c);  // Latin-1 key symbols are their codes
    const KeyCode code = XKeysymToKeycode(display_, key);
    // Shift is needed when the key's unshifted symbol is another one, as for an upper-case letter
    // on a usual layout.
    const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != key;
    if (shifted) {
      Key(XK_Shift_L, true);
    }
    Key(key, true);
    Key(key, false);
    if (shifted) {
      Key(XK_Shift_L, false);
    }
  }
  Sync();
}

void XTestInput::Focus(::Window window) {
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  Sync();
}

// Passing False keeps queued events instead of discarding them.
void XTestInput::Sync() { XSync(display_, False); }

void XTestInput::Button(int x, int y, bool press) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, kNow);
  XTestFakeButtonEvent(display_, kFirstButton, press ? True : False, kNow);
  Sync();
}

void XTestInput::Key(KeySym key, bool press) {
  const KeyCode code = XKeysymToKeycode(display_, key);
  // Code 0 means no key on the keyboard gives this symbol.
  if (code == 0) {
    throw std::invalid_argument("no key for symbol " + std::to_string(key));
  }
  XTestFakeKeyEvent(display_, code, press ? True : False, kNow);
}

}  // namespace kqvx::test

#pragma once
// Input as a person's hand gives it: the X server's test extension (XTest)
// makes the server itself produce the pointer moves, button presses and key
// strokes, so the toolkit under test handles them exactly as it handles a real
// mouse and keyboard, grabs, focus and time stamps included.
//
// The server has one pointer and one keyboard focus: tests that use this run
// alone on their display (SERIAL).

#include <X11/Xlib.h>

#include <string_view>
#include <vector>

namespace kqvx::test {

class XTestInput {
 public:
  // Connects to the display named `name`, or by DISPLAY. Throws
  // std::runtime_error without a display or without the extension.
  explicit XTestInput(const char* name = nullptr);
  XTestInput(const XTestInput&) = delete;
  XTestInput& operator=(const XTestInput&) = delete;
  ~XTestInput();

  // Moves the pointer to x, y of the screen.
  void MoveTo(int x, int y);
  // An ordinary click of the first button at x, y: the pointer moves there,
  // and the button is released `holdMs` after it was pressed.
  void Click(int x, int y, unsigned holdMs = 40);
  // The two halves of a click, each where the pointer is moved first.
  void Press(int x, int y);
  void Release(int x, int y);
  // Presses the keys in order and releases them in reverse (a chord such as
  // Alt+D); each is a key symbol (XK_...).
  void PressChord(const std::vector<KeySym>& keys);
  // Presses the chords one after the other, as for a menu command: {{XK_Alt_L,
  // XK_d}, {XK_c}} opens the menu with the access key D and chooses its item C.
  void PressChords(const std::vector<std::vector<KeySym>>& chords);
  // Types the characters one after the other, with Shift where a character needs it.
  void Type(std::string_view text);
  // Gives `window` the keyboard focus, as clicking into it with a window manager would.
  void Focus(::Window window);
  // Returns once the server has carried out everything sent so far.
  void Sync();

 private:
  void Key(KeySym key, bool press);
  void Button(int x, int y, bool press);

  Display* display_;
};

}  // namespace kqvx::test

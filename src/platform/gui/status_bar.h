#pragma once
// A status bar of one line of text (no panels).
//
// With automatic hints on, it is the application's hint display: while the
// pointer rests on a control or menu item with a hint (or a menu item is
// selected), the hint replaces the text; leaving it leaves the empty text.

#include <string>

#include "platform/gui/control.h"

namespace kqvx::platform::gui {

class StatusBar : public Control {
public:
  explicit StatusBar(std::string name);
  ~StatusBar() override;

  const std::string& SimpleText() const { return text_; }
  void SetSimpleText(const std::string& text);
  // Draws the current text at once, without waiting for the loop.
  void Repaint();

  bool AutoHint() const { return autoHint_; }
  void SetAutoHint(bool on);

private:
  std::string text_;
  bool autoHint_ = false;
};

}  // namespace kqvx::platform::gui

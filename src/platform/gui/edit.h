#pragma once
// A one-line edit.
//
// OnChange runs once for every change of the text, typed or set by the program;
// SetText runs it before it returns, and not at all when the text stays the same.
// OnKeyPress receives each typed character before it is inserted; setting it to
// 0 drops the character. With MaxLength > 0, typed characters beyond it are refused.

#include <functional>
#include <string>

#include "platform/gui/control.h"

namespace kqvx::platform::gui {

class Edit : public Control {
public:
  Edit(std::string name, const std::string& text);

  std::string Text() const;
  void SetText(const std::string& text);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int maxLength);  // 0: no limit

  std::function<void()> OnChange;
  std::function<void(char& key)> OnKeyPress;

private:
  int maxLength_ = 0;
};

}  // namespace kqvx::platform::gui

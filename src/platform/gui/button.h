#pragma once
// A push button; "&" in its caption marks the access key.

#include <functional>
#include <string>

#include "platform/gui/control.h"

namespace kqvx::platform::gui {

class Button : public Control {
public:
  Button(std::string name, const std::string& caption);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  // Runs for a click of the user, and for Click().
  std::function<void()> OnClick;
  void Click();

private:
  static void OnClicked(GtkButton* button, gpointer self);

  std::string caption_;
};

}  // namespace kqvx::platform::gui

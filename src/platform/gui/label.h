#pragma once
// A label: one or more lines of literal text (an "&" stays an "&", nothing is
// markup), inside an event box so it gets pointer and click events. Transparent
// over what lies below it.

#include <functional>
#include <string>

#include "platform/gui/control.h"

namespace kqvx::platform::gui {

class Label : public Control {
public:
  Label(std::string name, const std::string& caption);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // Lines `pixels` apart, whatever the font's own line spacing.
  void SetLineHeight(int pixels);

  std::function<void()> OnClick;
  std::function<void()> OnDblClick;

private:
  static gboolean OnButton(GtkWidget* widget, GdkEventButton* event, gpointer self);

  std::string caption_;
  bool pressed_ = false;
};

}  // namespace kqvx::platform::gui

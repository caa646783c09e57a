#pragma once
// A one-line edit.
//
// OnChange runs once for every change of the text, typed or set by the program;
// SetText runs it before it returns, and not at all when the text stays the same.
// OnKeyPress receives each typed character before it is inserted; setting it to
// 0 drops the character (backspace comes as 8; a character beyond ASCII as the
// first byte of its UTF-8 form). With MaxLength > 0, typed or pasted characters
// beyond it are refused.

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
  // The space between the frame and the text at the left and at the right,
  // for a field too narrow for its text with the toolkit's own space; the
  // space above and below stays.
  void SetSideMargin(int pixels);

  std::function<void()> OnChange;
  std::function<void(char& key)> OnKeyPress;

private:
  static void OnTextChanged(GtkEditable* editable, gpointer self);
  static void OnInsertText(GtkEditable* editable, gchar* text, gint length, gint* position,
                           gpointer self);
  static gboolean OnKey(GtkWidget* widget, GdkEventKey* event, gpointer self);
  // OnChange when the text differs from what it last saw.
  void TextChanged();
  void Type(const std::string& text);

  int maxLength_ = 0;
  // The text as OnChange last saw it, so that one change runs it once.
  std::string shownText_;
  bool settingText_ = false;
  bool typing_ = false;
};

}  // namespace kqvx::platform::gui

#pragma once
// An integer spin edit between MinValue and MaxValue, which are not negative.
//
// SetValue clamps to the limits; when the (clamped) value differs from the
// current one, OnChange runs before SetValue returns; an equal value runs
// nothing. The user can type or paste digits only. Text typed by the user
// takes effect as it is typed: each keystroke that changes the value runs
// OnChange once (a text that is not a number, such as an emptied field,
// leaves the value as it is, and the field shows the value again once the
// user leaves it or presses Enter).

#include <cstdint>
#include <functional>

#include "platform/gui/control.h"

namespace kqvx::platform::gui {

class SpinEdit : public Control {
public:
  SpinEdit(std::string name, std::int64_t minValue, std::int64_t maxValue, std::int64_t value);

  std::int64_t Value() const { return value_; }
  void SetValue(std::int64_t value);
  std::int64_t MinValue() const { return min_; }
  std::int64_t MaxValue() const { return max_; }

  std::function<void()> OnChange;

private:
  // A value from the user: clamped, and OnChange when it differs.
  void Take(std::int64_t value);
  static void OnInsertText(GtkEditable* editable, gchar* text, gint length, gint* position,
                           gpointer self);
  static void OnTextChanged(GtkEditable* editable, gpointer self);
  static gint OnInput(GtkSpinButton* button, gdouble* value, gpointer self);
  static void OnValueChanged(GtkSpinButton* button, gpointer self);

  std::int64_t min_;
  std::int64_t max_;
  std::int64_t value_;
  bool settingValue_ = false;
};

}  // namespace kqvx::platform::gui

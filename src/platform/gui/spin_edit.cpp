#include "platform/gui/spin_edit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/gui/handler_call.h"

namespace kqvx::platform::gui {
namespace {

// The integer that the whole text spells, blanks around it allowed.
std::optional<std::int64_t> NumberOf(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return std::nullopt;
  }
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (end != text.data() + text.size()) {
    return std::nullopt;
  }
  // A number too long for 64 bits lies beyond every limit: it clamps to one.
  if (error == std::errc::result_out_of_range) {
    return text.front() == '-' ? std::numeric_limits<std::int64_t>::min()
                               : std::numeric_limits<std::int64_t>::max();
  }
  if (error != std::errc()) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

SpinEdit::SpinEdit(std::string name, std::int64_t minValue, std::int64_t maxValue,
                   std::int64_t value)
    : Control(std::move(name),
              gtk_spin_button_new(
                  GTK_ADJUSTMENT(gtk_adjustment_new(
                      static_cast<gdouble>(std::clamp(value, minValue, maxValue)),
                      static_cast<gdouble>(minValue), static_cast<gdouble>(maxValue), 1, 10, 0)),
                  1, 0),
              nullptr),
      min_(minValue),
      max_(maxValue),
      value_(std::clamp(value, minValue, maxValue)) {
  g_signal_connect(Inner(), "insert-text", G_CALLBACK(&SpinEdit::OnInsertText), this);
  g_signal_connect(Inner(), "changed", G_CALLBACK(&SpinEdit::OnTextChanged), this);
  g_signal_connect(Inner(), "input", G_CALLBACK(&SpinEdit::OnInput), this);
  g_signal_connect(Inner(), "value-changed", G_CALLBACK(&SpinEdit::OnValueChanged), this);
}

void SpinEdit::SetValue(std::int64_t value) {
  value = std::clamp(value, min_, max_);
  if (value == value_) {
    return;
  }
  value_ = value;
  settingValue_ = true;
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(Inner()), static_cast<gdouble>(value));
  settingValue_ = false;
  if (OnChange) {
    OnChange();
  }
}

void SpinEdit::Take(std::int64_t value) {
  value = std::clamp(value, min_, max_);
  if (value != value_) {
    value_ = value;
    CallIfSet("value changed", OnChange);
  }
}

// Typed text counts at once, without the Enter or the focus change that GTK
// waits for; the text stays as typed until GTK takes it over.
void SpinEdit::OnTextChanged(GtkEditable* editable, gpointer self) {
  auto* spin = static_cast<SpinEdit*>(self);
  if (spin->settingValue_) {
    return;
  }
  if (const auto number = NumberOf(gtk_entry_get_text(GTK_ENTRY(editable)))) {
    spin->Take(*number);
  }
}

// Typed or pasted text other than digits is refused whole.
void SpinEdit::OnInsertText(GtkEditable* editable, gchar* text, gint length, gint*, gpointer) {
  const std::string_view inserted(
      text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length));
  if (!std::ranges::all_of(inserted, [](char c) { return c >= '0' && c <= '9'; })) {
    g_signal_stop_emission_by_name(editable, "insert-text");
    gtk_widget_error_bell(GTK_WIDGET(editable));
  }
}

// GTK takes the text over on Enter and on leaving the field, where it would
// read a text that is not a number (an emptied field) as 0: such a text
// stands for the value the edit holds, which GTK then shows again.
gint SpinEdit::OnInput(GtkSpinButton* button, gdouble* value, gpointer self) {
  const auto* spin = static_cast<SpinEdit*>(self);
  const auto number = NumberOf(gtk_entry_get_text(GTK_ENTRY(button)));
  *value = static_cast<gdouble>(number.value_or(spin->value_));
  return TRUE;
}

// The arrows, the arrow keys and GTK's own taking over of the text.
void SpinEdit::OnValueChanged(GtkSpinButton* button, gpointer self) {
  auto* spin = static_cast<SpinEdit*>(self);
  if (!spin->settingValue_) {
    spin->Take(std::llround(gtk_spin_button_get_value(button)));
  }
}

}  // namespace kqvx::platform::gui

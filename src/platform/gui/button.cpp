/*
 * Wraps a GTK button whose label is set from the caption through MnemonicText with underline
 * mnemonics enabled, and routes GTK's clicked signal to OnClick.
 */
#include "platform/gui/button.h"

#include <utility>

#include "platform/gui/gtk_text.h"
#include "platform/gui/handler_call.h"

namespace kqvx::platform::gui {

Button::Button(std::string name, const std::string& caption)
    : Control(std::move(name), gtk_button_new(), nullptr) {
  gtk_button_set_use_underline(GTK_BUTTON(Inner()), TRUE);
  g_signal_connect(Inner(), "clicked", G_CALLBACK(&Button::OnClicked), this);
  SetCaption(caption);
}

void Button::SetCaption(const std::string& caption) {
  caption_ = caption;
  gtk_button_set_label(GTK_BUTTON(Inner()), MnemonicText(caption).c_str());
}

void Button::Click() {
  if (OnClick) {
    OnClick();
  }
}

void Button::OnClicked(GtkButton*, gpointer self) {
  // User clicks go through CallIfSet, while Click() calls OnClick directly on the caller's stack.
  CallIfSet("click", static_cast<Button*>(self)->OnClick);
}

}  // namespace kqvx::platform::gui

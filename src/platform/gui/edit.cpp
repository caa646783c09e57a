#include "platform/gui/edit.h"

#include <gdk/gdkkeysyms.h>

#include <utility>

#include "platform/gui/gtk_text.h"
#include "platform/gui/handler_call.h"

namespace kqvx::platform::gui {
namespace {

// What a key press types: the character in UTF-8, backspace as "\b"; empty for
// keys that type nothing and for shortcuts.
std::string TypedText(const GdkEventKey& event) {
  if ((event.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0) {
    return {};
  }
  if (event.keyval == GDK_KEY_BackSpace) {
    return "\b";
  }
  const gunichar character = gdk_keyval_to_unicode(event.keyval);
  if (character < 32 || character == 127) {
    return {};
  }
  gchar utf8[6];
  return std::string(utf8, static_cast<std::size_t>(g_unichar_to_utf8(character, utf8)));
}

}  // namespace

Edit::Edit(std::string name, const std::string& text)
    : Control(std::move(name), gtk_entry_new(), nullptr) {
  g_signal_connect(Inner(), "changed", G_CALLBACK(&Edit::OnTextChanged), this);
  g_signal_connect(Inner(), "insert-text", G_CALLBACK(&Edit::OnInsertText), this);
  g_signal_connect(Inner(), "key-press-event", G_CALLBACK(&Edit::OnKey), this);
  settingText_ = true;
  gtk_entry_set_text(GTK_ENTRY(Inner()), ValidUtf8(text).c_str());
  settingText_ = false;
  shownText_ = Text();
}

std::string Edit::Text() const { return gtk_entry_get_text(GTK_ENTRY(Inner())); }

void Edit::SetText(const std::string& text) {
  const std::string valid = ValidUtf8(text);
  if (valid == shownText_) {
    return;
  }
  // GTK reports a set text as two changes (deleted, inserted); ours is one.
  settingText_ = true;
  gtk_entry_set_text(GTK_ENTRY(Inner()), valid.c_str());
  settingText_ = false;
  shownText_ = valid;
  if (OnChange) {
    OnChange();
  }
}

void Edit::SetMaxLength(int maxLength) { maxLength_ = maxLength > 0 ? maxLength : 0; }

void Edit::SetSideMargin(int pixels) {
  GtkBorder* styled = nullptr;
  gtk_widget_style_get(Inner(), "inner-border", &styled, nullptr);
  GtkBorder border = styled != nullptr ? *styled : GtkBorder{2, 2, 2, 2};  // GTK's own default
  gtk_border_free(styled);
  border.left = static_cast<gint16>(pixels);
  border.right = static_cast<gint16>(pixels);
  gtk_entry_set_inner_border(GTK_ENTRY(Inner()), &border);
}

void Edit::OnTextChanged(GtkEditable*, gpointer self) {
  auto* edit = static_cast<Edit*>(self);
  if (!edit->settingText_ && !edit->typing_) {
    edit->TextChanged();
  }
}

void Edit::TextChanged() {
  std::string text = Text();
  if (text == shownText_) {
    return;
  }
  shownText_ = std::move(text);
  CallIfSet("text changed", OnChange);
}

// The limit holds for what the user types or pastes; the program's own texts
// are not cut.
void Edit::OnInsertText(GtkEditable* editable, gchar* text, gint length, gint* position,
                        gpointer self) {
  auto* edit = static_cast<Edit*>(self);
  if (edit->settingText_ || edit->maxLength_ == 0) {
    return;
  }
  const glong room = edit->maxLength_ - gtk_entry_get_text_length(GTK_ENTRY(editable));
  const gchar* end = text + (length < 0 ? std::char_traits<char>::length(text) : length);
  if (g_utf8_strlen(text, end - text) <= room) {
    return;
  }
  g_signal_stop_emission_by_name(editable, "insert-text");
  gtk_widget_error_bell(GTK_WIDGET(editable));
  if (room > 0) {
    const gchar* fits = g_utf8_offset_to_pointer(text, room);
    g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(&Edit::OnInsertText),
                                    self);
    gtk_editable_insert_text(editable, text, static_cast<gint>(fits - text), position);
    g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(&Edit::OnInsertText),
                                      self);
  }
}

// A typed character replaces the selection as one change, where GTK would
// report the selection deleted and the character inserted. OnKeyPress sees
// it first.
gboolean Edit::OnKey(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* edit = static_cast<Edit*>(self);
  std::string typed = TypedText(*event);
  if (typed.empty()) {
    return FALSE;
  }
  if (edit->OnKeyPress) {
    char key = typed[0];
    CallHandler("key typed", [&] { edit->OnKeyPress(key); });
    if (key == 0) {
      return TRUE;
    }
    if (key != typed[0]) {
      typed.assign(1, key);
    }
  }
  if (typed == "\b") {
    return FALSE;  // GTK deletes, as one change
  }
  CallHandler("key typed", [edit, &typed] { edit->Type(typed); });
  return TRUE;
}

void Edit::Type(const std::string& text) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    return;  // a byte that the key handler put in, which is no character
  }
  GtkEditable* editable = GTK_EDITABLE(Inner());
  typing_ = true;
  gtk_editable_delete_selection(editable);
  gint position = gtk_editable_get_position(editable);
  gtk_editable_insert_text(editable, text.data(), static_cast<gint>(text.size()), &position);
  gtk_editable_set_position(editable, position);
  typing_ = false;
  TextChanged();
}

}  // namespace kqvx::platform::gui

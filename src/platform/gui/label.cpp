#include "platform/gui/label.h"

#include <utility>

#include "platform/gui/gtk_text.h"
#include "platform/gui/handler_call.h"

namespace kqvx::platform::gui {

Label::Label(std::string name, const std::string& caption)
    : Control(std::move(name), gtk_label_new(nullptr), gtk_event_box_new()) {
  // Transparent: the event box only catches the pointer.
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(Widget()), FALSE);
  gtk_container_add(GTK_CONTAINER(Widget()), Inner());
  gtk_misc_set_alignment(GTK_MISC(Inner()), 0.0F, 0.0F);
  gtk_widget_add_events(Widget(), GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  g_signal_connect(Widget(), "button-press-event", G_CALLBACK(&Label::OnButton), this);
  g_signal_connect(Widget(), "button-release-event", G_CALLBACK(&Label::OnButton), this);
  SetCaption(caption);
}

// The activity mark is set about a hundred times a second, mostly to what it
// shows already: an equal caption costs no relayout.
void Label::SetCaption(const std::string& caption) {
  if (caption == caption_) {
    return;
  }
  caption_ = caption;
  gtk_label_set_text(GTK_LABEL(Inner()), ValidUtf8(caption).c_str());
}

void Label::SetLineHeight(int pixels) {
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_line_height_new_absolute(pixels * PANGO_SCALE));
  gtk_label_set_attributes(GTK_LABEL(Inner()), attributes);
  pango_attr_list_unref(attributes);
}

// A click is a press and a release of the first button on the label; the
// second press of a double click is a double click, and its release no click.
gboolean Label::OnButton(GtkWidget* widget, GdkEventButton* event, gpointer self) {
  auto* label = static_cast<Label*>(self);
  if (event->button != 1) {
    return FALSE;
  }
  switch (event->type) {
    case GDK_BUTTON_PRESS:
      label->pressed_ = true;
      break;
    case GDK_2BUTTON_PRESS:
      label->pressed_ = false;
      CallIfSet("double click", label->OnDblClick);
      break;
    case GDK_BUTTON_RELEASE: {
      GtkAllocation area;
      gtk_widget_get_allocation(widget, &area);
      const bool inside =
          event->x >= 0 && event->y >= 0 && event->x < area.width && event->y < area.height;
      if (std::exchange(label->pressed_, false) && inside) {
        CallIfSet("click", label->OnClick);
      }
      break;
    }
    default:
      break;
  }
  return TRUE;
}

}  // namespace kqvx::platform::gui

#include "platform/gui/control.h"

#include <utility>

#include "platform/gui/application.h"
#include "platform/gui/gtk_text.h"
#include "platform/gui/handler_call.h"
#include "platform/gui/hint_display.h"

namespace kqvx::platform::gui {
namespace {

// Families that fontconfig does not know would fall back to a proportional
// face; "Monospace" behind them keeps fixed-width columns aligned.
PangoFontDescription* FontDescriptionOf(const Font& font) {
  PangoFontDescription* description = pango_font_description_new();
  if (!font.Family.empty()) {
    pango_font_description_set_family(description, (ValidUtf8(font.Family) + ",Monospace").c_str());
  }
  if (font.PixelHeight > 0) {
    pango_font_description_set_absolute_size(description, font.PixelHeight * PANGO_SCALE);
  }
  pango_font_description_set_weight(
      description, (font.Style & fsBold) != 0 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(
      description, (font.Style & fsItalic) != 0 ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return description;
}

}  // namespace

Control::Control(std::string name, GtkWidget* inner, GtkWidget* outer)
    : name_(std::move(name)), inner_(inner), outer_(outer != nullptr ? outer : inner) {
  // Ours until our destructor, whether or not the window went first.
  g_object_ref_sink(outer_);
  gtk_widget_show(inner_);
  gtk_widget_show(outer_);
  gtk_widget_add_events(outer_, GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
  g_signal_connect(outer_, "enter-notify-event", G_CALLBACK(&Control::OnCrossing), this);
  g_signal_connect(outer_, "leave-notify-event", G_CALLBACK(&Control::OnCrossing), this);
  g_signal_connect(outer_, "query-tooltip", G_CALLBACK(&Control::OnQueryTooltip), this);
}

Control::~Control() {
  // No handler may reach the parts of this object already gone.
  g_signal_handlers_disconnect_matched(inner_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  g_signal_handlers_disconnect_matched(outer_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  gtk_widget_destroy(outer_);
  g_object_unref(outer_);
}

void Control::PlaceIn(GtkWidget* fixed, int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  gtk_fixed_put(GTK_FIXED(fixed), outer_, left, top);
  SetSize(width > 0 ? width : width_, height > 0 ? height : height_);
}

void Control::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
  gtk_widget_set_size_request(outer_, width > 0 ? width : -1, height > 0 ? height : -1);
}

void Control::SetTop(int top) {
  top_ = top;
  if (GtkWidget* fixed = gtk_widget_get_parent(outer_)) {
    gtk_fixed_move(GTK_FIXED(fixed), outer_, left_, top_);
  }
}

void Control::SetHeight(int height) { SetSize(width_, height); }

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  gtk_widget_set_sensitive(outer_, enabled);
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  gtk_widget_set_visible(outer_, visible);
}

void Control::SetHint(const std::string& hint) {
  hint_ = hint;
  gtk_widget_set_tooltip_text(outer_, hint.empty() ? nullptr : ValidUtf8(hint).c_str());
}

void Control::SetFont(const Font& font) {
  font_ = font;
  PangoFontDescription* description = FontDescriptionOf(font_);
  gtk_widget_modify_font(inner_, description);
  pango_font_description_free(description);
}

void Control::SetFontStyle(unsigned style) {
  Font font = font_;
  font.Style = style;
  SetFont(font);
}

void Control::SetFontColour(std::optional<Rgb> colour) {
  colour_ = colour;
  GdkColor gdkColour{};
  if (colour) {
    // 8 bits per channel to GDK's 16: 0xAB becomes 0xABAB.
    gdkColour.red = static_cast<guint16>(colour->R * 257);
    gdkColour.green = static_cast<guint16>(colour->G * 257);
    gdkColour.blue = static_cast<guint16>(colour->B * 257);
  }
  const GdkColor* use = colour ? &gdkColour : nullptr;
  gtk_widget_modify_fg(inner_, GTK_STATE_NORMAL, use);
  gtk_widget_modify_text(inner_, GTK_STATE_NORMAL, use);
}

// The focus widget of the window stays while another window is active, so
// this also tells which control had the focus last.
bool Control::Focused() const {
  GtkWidget* toplevel = gtk_widget_get_toplevel(inner_);
  return GTK_IS_WINDOW(toplevel) && gtk_window_get_focus(GTK_WINDOW(toplevel)) == inner_;
}

void Control::SetFocus() { gtk_widget_grab_focus(inner_); }

// The toolkit would go on showing the tooltips of the window behind a
// message box, over the box; while one is open, no control has a tooltip.
gboolean Control::OnQueryTooltip(GtkWidget* widget, gint, gint, gboolean, GtkTooltip*, gpointer) {
  if (Application::Instance().BoxOpen()) {
    g_signal_stop_emission_by_name(widget, "query-tooltip");
  }
  return FALSE;
}

gboolean Control::OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer self) {
  // Moving between the control's own windows is no crossing of the control.
  if (event->detail == GDK_NOTIFY_INFERIOR) {
    return FALSE;
  }
  auto* control = static_cast<Control*>(self);
  const bool enter = event->type == GDK_ENTER_NOTIFY;
  if (enter == control->pointerInside_) {
    return FALSE;
  }
  control->pointerInside_ = enter;
  CallHandler("pointer", [control, enter] {
    ShowHint(enter ? control->hint_ : std::string());
    const auto& handler = enter ? control->OnMouseEnter : control->OnMouseLeave;
    if (handler) {
      handler();
    }
  });
  return FALSE;
}

}  // namespace kqvx::platform::gui

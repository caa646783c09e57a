#pragma once
// The state every control keeps and mirrors into its GTK widget: name, position,
// enabled and visible flags, hint, tag, font and font colour, pointer events.
//
// A control is placed at a fixed position in a GtkFixed (the form's client area
// or a page of a page control). Controls never run their handlers while the
// program sets their state, except where a control's own header says so.

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/gui/gui_types.h"

namespace kqvx::platform::gui {

class Control {
public:
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  const std::string& Name() const { return name_; }
  // The outermost GTK widget of the control (an event box where pointer events need one).
  GtkWidget* Widget() const { return outer_; }

  // Puts the control into `fixed` (a GtkFixed) at x, y with the given size;
  // a size of 0 keeps the size the control has (or leaves it to the toolkit).
  void PlaceIn(GtkWidget* fixed, int left, int top, int width = 0, int height = 0);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetTop(int top);
  void SetHeight(int height);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // Shown as a tooltip (not while a message box is open) and, while the
  // pointer rests on the control, in the status bar that shows hints (see
  // hint_display.h). Empty: no hint.
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);

  const Font& GetFont() const { return font_; }
  // Families the system lacks fall back to a monospace family.
  void SetFont(const Font& font);
  void SetFontStyle(unsigned style);  // keeps family and size
  std::optional<Rgb> FontColour() const { return colour_; }
  void SetFontColour(std::optional<Rgb> colour);

  // Whether the control has the keyboard focus; gives it the focus.
  bool Focused() const;
  void SetFocus();

  int Tag = 0;

  std::function<void()> OnMouseEnter;
  std::function<void()> OnMouseLeave;

protected:
  // `inner` is the GTK widget that shows the control's content and takes font,
  // colour and focus; `outer` is what is placed and takes sensitivity (an event
  // box or a scrolled window around inner; null: inner itself).
  Control(std::string name, GtkWidget* inner, GtkWidget* outer);
  GtkWidget* Inner() const { return inner_; }
  // 0: that dimension is left to the toolkit.
  void SetSize(int width, int height);

private:
  static gboolean OnCrossing(GtkWidget* widget, GdkEventCrossing* event, gpointer self);
  static gboolean OnQueryTooltip(GtkWidget* widget, gint x, gint y, gboolean keyboard,
                                 GtkTooltip* tooltip, gpointer self);

  std::string name_;
  GtkWidget* inner_;
  GtkWidget* outer_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
  std::string hint_;
  Font font_;
  std::optional<Rgb> colour_;
  bool pointerInside_ = false;
};

}  // namespace kqvx::platform::gui

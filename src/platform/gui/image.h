#pragma once
// An image with a drawing surface: the program draws into a backing picture of
// the control's size (a cairo image surface) and shows it once with Show().
// Pointer moves and leaving reach OnMouseMove and OnMouseLeave.

#include <cairo.h>

#include <functional>

#include "platform/gui/control.h"

namespace kqvx::platform::gui {

class Image : public Control {
public:
  Image(std::string name, int width, int height);
  ~Image() override;

  // The backing picture, Width() x Height() pixels (CAIRO_FORMAT_RGB24).
  cairo_surface_t* Surface() const { return surface_; }
  // Shows what was drawn into the surface; the control repaints once.
  void Show();

  std::function<void(int x, int y)> OnMouseMove;
  // OnMouseLeave of Control serves leaving.

private:
  static gboolean OnExpose(GtkWidget* widget, GdkEventExpose* event, gpointer self);
  static gboolean OnMotion(GtkWidget* widget, GdkEventMotion* event, gpointer self);

  cairo_surface_t* surface_;
};

}  // namespace kqvx::platform::gui

/*
 * Keeps a cairo RGB24 surface as the control's backing picture, which the program draws into. Show
 * flushes it and queues one redraw, and OnExpose paints it scaled to the control's allocation.
 * Pointer motion over the event box is passed on to OnMouseMove as whole pixels.
 */
#include "platform/gui/image.h"

#include <utility>

#include "platform/gui/handler_call.h"

namespace kqvx::platform::gui {

// The picture is painted on the window below (an event box without a window
// of its own), so that labels placed over the image after it stay visible.
Image::Image(std::string name, int width, int height)
    : Control(std::move(name), gtk_event_box_new(), nullptr),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(Widget()), FALSE);
  SetSize(width, height);
  // Without this mask the event box gets no motion events and OnMotion never runs.
  gtk_widget_add_events(Widget(), GDK_POINTER_MOTION_MASK);
  g_signal_connect(Widget(), "expose-event", G_CALLBACK(&Image::OnExpose), this);
  g_signal_connect(Widget(), "motion-notify-event", G_CALLBACK(&Image::OnMotion), this);
}

Image::~Image() { cairo_surface_destroy(surface_); }

void Image::Show() {
  cairo_surface_flush(surface_);
  gtk_widget_queue_draw(Widget());
}

// The picture stretches to the control's size.
gboolean Image::OnExpose(GtkWidget* widget, GdkEventExpose* event, gpointer self) {
  cairo_surface_t* surface = static_cast<Image*>(self)->surface_;
  GtkAllocation area;
  gtk_widget_get_allocation(widget, &area);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  // A zero-sized surface is skipped: the scale below would divide by zero.
  if (width <= 0 || height <= 0) {
    return FALSE;
  }
  // event->window is the window below, so drawing is clipped to the exposed region, then moved to
  // the control's origin and clipped to its allocation.
  cairo_t* cairo = gdk_cairo_create(event->window);
  gdk_cairo_region(cairo, event->region);
  cairo_clip(cairo);
  cairo_translate(cairo, area.x, area.y);
  cairo_rectangle(cairo, 0, 0, area.width, area.height);
  cairo_clip(cairo);
  // Example: a 100x50 surface in a 200x100 allocation is scaled by 2 both ways.
  cairo_scale(cairo, static_cast<double>(area.width) / width,
              static_cast<double>(area.height) / height);
  cairo_set_source_surface(cairo, surface, 0, 0);
  cairo_paint(cairo);
  cairo_destroy(cairo);
  return FALSE;
}

gboolean Image::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
  CallIfSet("pointer move", static_cast<Image*>(self)->OnMouseMove, static_cast<int>(event->x),
            static_cast<int>(event->y));
  // FALSE lets the motion go on to the handlers that follow.
  return FALSE;
}

}  // namespace kqvx::platform::gui

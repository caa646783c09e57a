#include "platform/gui/window_icon.h"

#include <gtk/gtk.h>

#include <stdexcept>
#include <string>

namespace kqvx::platform::gui {

// GDK-Pixbuf reads PNG without a loader module, so the icon needs no file
// beside the program.
void SetWindowIcon(std::span<const std::uint8_t> png) {
  GInputStream* stream =
      g_memory_input_stream_new_from_data(png.data(), static_cast<gssize>(png.size()), nullptr);
  GError* error = nullptr;
  GdkPixbuf* icon = gdk_pixbuf_new_from_stream(stream, nullptr, &error);
  g_object_unref(stream);
  if (icon == nullptr) {
    const std::string message = std::string("cannot read the window icon: ") + error->message;
    g_error_free(error);
    throw std::runtime_error(message);
  }
  gtk_window_set_default_icon(icon);
  g_object_unref(icon);
}

}  // namespace kqvx::platform::gui

// The reference for the program's start-up and memory: a bare GTK 2 window
// with as many labels as the main window has, and nothing else. The process
// bench starts it beside the program and measures both the same way.
//
//   kqvx_bare_window   (shows its window until it is ended)

#include <gtk/gtk.h>

namespace {

// The main window's labels: 8 column headers and 35 values on the main page,
// 6 limits on the graph page, 4 module names and the command prompt.
constexpr int kLabelCount = 8 + 35 + 6 + 4 + 1;
constexpr int kColumns = 8;

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare window");
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* fixed = gtk_fixed_new();
  for (int i = 0; i < kLabelCount; ++i) {
    gtk_fixed_put(GTK_FIXED(fixed), gtk_label_new("0000.00kW"), 16 + 88 * (i % kColumns),
                  8 + 24 * (i / kColumns));
  }
  gtk_container_add(GTK_CONTAINER(window), fixed);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}

#include "platform/gui/wrapping_menu_bar.h"

#include <algorithm>
#include <functional>

namespace kqvx::platform::gui {
namespace {

struct WrappingMenuBar {
  GtkMenuBar parent;
  int width;
};

struct WrappingMenuBarClass {
  GtkMenuBarClass parent;
};

GtkWidgetClass* menuBarClass = nullptr;  // GtkMenuBar's, which ours builds on

// The space between the bar's edge and its items, as GtkMenuBar leaves it.
struct Insets {
  int x;
  int y;
};

Insets InsetsOf(GtkWidget* bar) {
  gint padding = 0;
  GtkShadowType shadow = GTK_SHADOW_OUT;
  gtk_widget_style_get(bar, "internal-padding", &padding, "shadow-type", &shadow, nullptr);
  const int border = static_cast<int>(gtk_container_get_border_width(GTK_CONTAINER(bar))) + padding;
  if (shadow == GTK_SHADOW_NONE) {
    return {border, border};
  }
  GtkStyle* style = gtk_widget_get_style(bar);
  return {border + style->xthickness, border + style->ythickness};
}

GtkRequisition ItemSize(GtkWidget* item) {
  GtkRequisition size{};
  gtk_widget_get_child_requisition(item, &size);
  gint toggle = 0;
  gtk_menu_item_toggle_size_request(GTK_MENU_ITEM(item), &toggle);
  size.width += toggle;
  return size;
}

// Runs `place` for each shown item with its row, its left edge within the
// rows and its size; returns the number of rows. Rows are `rowWidth` wide.
int LayRows(GtkWidget* bar, int rowWidth,
            const std::function<void(GtkWidget*, int, int, const GtkRequisition&)>& place) {
  GList* items = gtk_container_get_children(GTK_CONTAINER(bar));
  int row = 0;
  int x = 0;
  for (GList* link = items; link != nullptr; link = link->next) {
    auto* item = static_cast<GtkWidget*>(link->data);
    if (!gtk_widget_get_visible(item)) {
      continue;
    }
    const GtkRequisition size = ItemSize(item);
    if (x > 0 && x + size.width > rowWidth) {
      ++row;
      x = 0;
    }
    const bool right = gtk_menu_item_get_right_justified(GTK_MENU_ITEM(item));
    place(item, row, right ? rowWidth - size.width : x, size);
    x += size.width;
  }
  g_list_free(items);
  return row + 1;
}

int RowHeight(GtkWidget* bar) {
  int height = 0;
  LayRows(bar, G_MAXINT, [&](GtkWidget*, int, int, const GtkRequisition& size) {
    height = std::max(height, size.height);
  });
  return height;
}

void SizeRequest(GtkWidget* bar, GtkRequisition* requisition) {
  // The items' own sizes first: the rows are laid from them.
  GList* items = gtk_container_get_children(GTK_CONTAINER(bar));
  for (GList* link = items; link != nullptr; link = link->next) {
    GtkRequisition ignored;
    gtk_widget_size_request(static_cast<GtkWidget*>(link->data), &ignored);
  }
  g_list_free(items);
  const int width = reinterpret_cast<WrappingMenuBar*>(bar)->width;
  const Insets insets = InsetsOf(bar);
  const int rows = LayRows(bar, width - 2 * insets.x, [](auto&&...) {});
  requisition->width = width;
  requisition->height = rows * RowHeight(bar) + 2 * insets.y;
}

void SizeAllocate(GtkWidget* bar, GtkAllocation* allocation) {
  gtk_widget_set_allocation(bar, allocation);
  if (gtk_widget_get_realized(bar)) {
    gdk_window_move_resize(gtk_widget_get_window(bar), allocation->x, allocation->y,
                           allocation->width, allocation->height);
  }
  const Insets insets = InsetsOf(bar);
  const int rowHeight = RowHeight(bar);
  LayRows(bar, allocation->width - 2 * insets.x,
          [&](GtkWidget* item, int row, int x, const GtkRequisition& size) {
            gtk_menu_item_toggle_size_allocate(GTK_MENU_ITEM(item), 0);
            GtkAllocation place{insets.x + x, insets.y + row * rowHeight, size.width, rowHeight};
            gtk_widget_size_allocate(item, &place);
          });
}

// Whether the release happened over `item`: the event's own window may be
// the one the press went to, wherever the pointer is now.
bool ReleasedOver(GtkWidget* item, const GdkEventButton& event) {
  gint originX = 0;
  gint originY = 0;
  gdk_window_get_origin(gtk_widget_get_window(item), &originX, &originY);
  GtkAllocation area;
  gtk_widget_get_allocation(item, &area);
  const double x = event.x_root - originX - area.x;
  const double y = event.y_root - originY - area.y;
  return x >= 0 && y >= 0 && x < area.width && y < area.height;
}

// GTK takes a release within its menu time-out of the press that opened the
// bar as "keep the menu open", which suits a title that opens a submenu but
// leaves an item without one merely highlighted, the bar holding the pointer
// and the keyboard. So once GTK has handled the release (a release from an
// open submenu reaches the bar the same way), a bar still open on such an
// item, or on none, is finished as a click: the item under the pointer
// acts, and in every case the bar lets go. A bar open on a title with its
// submenu is left as GTK has it, and keyboard use never comes here.
gboolean ButtonRelease(GtkWidget* bar, GdkEventButton* event) {
  const gboolean handled = menuBarClass->button_release_event(bar, event);
  GtkMenuShell* shell = GTK_MENU_SHELL(bar);
  if (!shell->active) {
    return handled;
  }
  GtkWidget* item = shell->active_menu_item;
  if (item != nullptr && gtk_menu_item_get_submenu(GTK_MENU_ITEM(item)) != nullptr) {
    return handled;
  }
  if (item != nullptr && ReleasedOver(item, *event)) {
    gtk_menu_shell_activate_item(shell, item, TRUE);
  } else {
    gtk_menu_shell_deactivate(shell);
  }
  return TRUE;
}

void ClassInit(gpointer klass, gpointer) {
  menuBarClass = GTK_WIDGET_CLASS(g_type_class_peek_parent(klass));
  GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(klass);
  widgetClass->size_request = &SizeRequest;
  widgetClass->size_allocate = &SizeAllocate;
  widgetClass->button_release_event = &ButtonRelease;
}

GType WrappingMenuBarType() {
  static const GType type = g_type_register_static_simple(
      GTK_TYPE_MENU_BAR, "KqvxWrappingMenuBar", sizeof(WrappingMenuBarClass), &ClassInit,
      sizeof(WrappingMenuBar), nullptr, static_cast<GTypeFlags>(0));
  return type;
}

}  // namespace

GtkWidget* WrappingMenuBarNew() { return GTK_WIDGET(g_object_new(WrappingMenuBarType(), nullptr)); }

void SetMenuBarWidth(GtkWidget* bar, int width) {
  reinterpret_cast<WrappingMenuBar*>(bar)->width = width;
  gtk_widget_queue_resize(bar);
}

}  // namespace kqvx::platform::gui

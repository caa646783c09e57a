#pragma once
// A menu bar that never grows wider than the width it is given: items that do
// not fit on a row go on to the next row, and the bar grows in height instead.
// An item at the right end of the bar stands at the right end of the row it
// falls in. An item without a submenu acts on one ordinary click, as a
// button does, and leaves the bar closed. It is a GtkMenuBar in all else: F10,
// access keys and the arrow keys move across the items of all rows in their
// order, and a title opens its submenu as GTK has it.

#include <gtk/gtk.h>

namespace kqvx::platform::gui {

GtkWidget* WrappingMenuBarNew();
void SetMenuBarWidth(GtkWidget* bar, int width);

}  // namespace kqvx::platform::gui

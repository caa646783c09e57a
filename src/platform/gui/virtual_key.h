#pragma once
// Key codes as the window's key handlers know them: F1 = 112 to F12 = 123,
// letters as upper-case 'A' to 'Z', digits as '0' to '9', whatever modifier
// is held. Other keys get a stable code of their own.

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

namespace kqvx::platform::gui {

unsigned VirtualKeyOf(const GdkEventKey& event);

}  // namespace kqvx::platform::gui

/*
 * Maps a GDK modifier mask to ShiftState flags; CurrentShiftState reads the mask from the default
 * display's pointer query.
 */
#include "platform/gui/keyboard_state.h"

#include <gdk/gdk.h>

namespace kqvx::platform::gui {

unsigned CurrentShiftState() {
  GdkModifierType modifiers{};
  gdk_display_get_pointer(gdk_display_get_default(), nullptr, nullptr, nullptr, &modifiers);
  return ShiftStateOf(modifiers);
}

unsigned ShiftStateOf(unsigned gdkModifiers) {
  unsigned state = 0;
  if ((gdkModifiers & GDK_SHIFT_MASK) != 0) {
    state |= ssShift;
  }
  if ((gdkModifiers & GDK_CONTROL_MASK) != 0) {
    state |= ssCtrl;
  }
  // Modifier bits other than these three are dropped.
  if ((gdkModifiers & GDK_MOD1_MASK) != 0) {
    state |= ssAlt;
  }
  return state;
}

}  // namespace kqvx::platform::gui

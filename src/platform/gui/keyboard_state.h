#pragma once
// The keyboard's modifier keys as they are held at this moment.

namespace kqvx::platform::gui {

enum ShiftState : unsigned { ssShift = 1, ssCtrl = 2, ssAlt = 4 };

// GUI thread, with the toolkit: the modifiers held now (ShiftState flags).
unsigned CurrentShiftState();

// The ShiftState flags of a GDK modifier mask.
unsigned ShiftStateOf(unsigned gdkModifiers);

}  // namespace kqvx::platform::gui

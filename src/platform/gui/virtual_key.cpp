#include "platform/gui/virtual_key.h"

#include <array>
#include <utility>

namespace kqvx::platform::gui {
namespace {

// The key value of the key without Shift, Lock or other levels, so that
// Shift+1 still reads as '1'.
guint BaseKeyValue(const GdkEventKey& event) {
  guint keyValue = 0;
  if (gdk_keymap_translate_keyboard_state(gdk_keymap_get_default(), event.hardware_keycode,
                                          GdkModifierType{}, event.group, &keyValue, nullptr,
                                          nullptr, nullptr)) {
    return keyValue;
  }
  return event.keyval;
}

constexpr std::array<std::pair<guint, unsigned>, 20> kNamedKeys{{
    {GDK_KEY_BackSpace, 8}, {GDK_KEY_Tab, 9},        {GDK_KEY_ISO_Left_Tab, 9},
    {GDK_KEY_Return, 13},   {GDK_KEY_KP_Enter, 13},  {GDK_KEY_Shift_L, 16},
    {GDK_KEY_Shift_R, 16},  {GDK_KEY_Control_L, 17}, {GDK_KEY_Control_R, 17},
    {GDK_KEY_Alt_L, 18},    {GDK_KEY_Escape, 27},    {GDK_KEY_space, 32},
    {GDK_KEY_Page_Up, 33},  {GDK_KEY_Page_Down, 34}, {GDK_KEY_End, 35},
    {GDK_KEY_Home, 36},     {GDK_KEY_Left, 37},      {GDK_KEY_Up, 38},
    {GDK_KEY_Right, 39},    {GDK_KEY_Down, 40},
}};

}  // namespace

unsigned VirtualKeyOf(const GdkEventKey& event) {
  const guint keyValue = BaseKeyValue(event);
  if (keyValue >= GDK_KEY_F1 && keyValue <= GDK_KEY_F24) {
    return 112 + (keyValue - GDK_KEY_F1);
  }
  if ((keyValue >= GDK_KEY_a && keyValue <= GDK_KEY_z) ||
      (keyValue >= GDK_KEY_A && keyValue <= GDK_KEY_Z)) {
    return gdk_keyval_to_upper(keyValue);
  }
  if (keyValue >= GDK_KEY_0 && keyValue <= GDK_KEY_9) {
    return keyValue;
  }
  for (const auto& [gdkKey, code] : kNamedKeys) {
    if (gdkKey == keyValue) {
      return code;
    }
  }
  // Beyond the codes above, so no other key reads as one of them.
  return 0x10000 + keyValue;
}

}  // namespace kqvx::platform::gui

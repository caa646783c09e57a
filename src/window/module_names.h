#pragma once
// What the name of a module, read at identification, tells the window: which
// page text the module has, and the caption of its page item.

#include <string>
#include <string_view>

namespace kqvx::window {

// Case-sensitive parts of the name. "QJ12." does not contain "QJ1.", so a
// network module is no clock module.
bool IsTemperatureModule(std::string_view name);  // "QJ4"
bool IsClockModule(std::string_view name);        // "QJ1."
bool IsNetworkModule(std::string_view name);      // "QJ12."

// Menu captions, in which the instrument's own text stays literal: an "&" of
// it is doubled, so it marks no access key.
// "&" and the name: the name's first character is the access key.
std::string MainUnitCaption(std::string_view mainUnitName);
// The name and "·&1" to "·&4" for slot 1 to 4; the empty caption for no name.
std::string ModuleItemCaption(std::string_view name, int slot);

}  // namespace kqvx::window

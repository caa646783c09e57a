#pragma once
// Where the hints of controls and menu items go while the pointer rests on
// them (a status bar with automatic hints). GUI thread only.

#include <functional>
#include <string>

namespace kqvx::platform::gui {

using HintSink = std::function<void(const std::string& hint)>;

// Empty: hints go nowhere.
void SetHintSink(HintSink sink);
// The hint of what the pointer now rests on; "" when it rests on nothing with a hint.
void ShowHint(const std::string& hint);

}  // namespace kqvx::platform::gui

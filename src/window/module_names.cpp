#include "window/module_names.h"

namespace kqvx::window {
namespace {

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Doubles each "&" in the text, so "A&B" becomes "A&&B" and the text marks no access key.
std::string LiteralCaption(std::string_view text) {
  std::string caption;
  for (const char c : text) {
    caption += c;
    if (c == '&') {
      caption += '&';
    }
  }
  return caption;
}

}  // namespace

bool IsTemperatureModule(std::string_view name) { return Contains(name, "QJ4"); }

bool IsClockModule(std::string_view name) { return Contains(name, "QJ1."); }

bool IsNetworkModule(std::string_view name) { return Contains(name, "QJ12."); }

std::string MainUnitCaption(std::string_view mainUnitName) {
  return "&" + LiteralCaption(mainUnitName);
}

std::string ModuleItemCaption(std::string_view name, int slot) {
  if (name.empty()) {
    return {};
  }
  // For example, name "QJ4" in slot 2 gives "QJ4·&2", so the slot digit is the access key.
  return LiteralCaption(name) + "\u00B7&" + std::to_string(slot);
}

}  // namespace kqvx::window

#include "platform/gui/hint_display.h"

#include <utility>

namespace kqvx::platform::gui {
namespace {

struct HintDisplay {
  HintSink sink;
  std::string shown;
};

HintDisplay& Display() {
  static HintDisplay display;
  return display;
}

}  // namespace

void SetHintSink(HintSink sink) {
  HintDisplay& display = Display();
  display.sink = std::move(sink);
  display.shown.clear();
}

// Only a change reaches the sink: resting on a control without a hint leaves
// the text that the program has set in its place.
void ShowHint(const std::string& hint) {
  HintDisplay& display = Display();
  if (hint == display.shown) {
    return;
  }
  display.shown = hint;
  if (display.sink) {
    display.sink(hint);
  }
}

}  // namespace kqvx::platform::gui

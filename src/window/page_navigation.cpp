// The page items of the menu bar and the default mark of the page shown.

#include <array>

#include "window/panelmon.h"

namespace kqvx::window {

void TWenkKQVx::ShowPageIfEnabled(int index) {
  if (unitsPC->PageEnabled(index)) {
    unitsPC->SetActivePageIndex(index);
  }
}

void TWenkKQVx::mu_mnClick() { ShowPageIfEnabled(piMainUnit); }

void TWenkKQVx::graph_mnClick() { ShowPageIfEnabled(piGraph); }

void TWenkKQVx::comm_mnClick() { ShowPageIfEnabled(piComm); }

// The item of the page shown carries the default mark; none does for "Comm.".
void TWenkKQVx::unitsPCChange() {
  const std::array<MenuItem*, 6> pageItems = {mu_mn, graph_mn, mod1_mn, mod2_mn, mod3_mn, mod4_mn};
  const auto itemOf = [&](int index) -> MenuItem* {
    return index >= 0 && index < static_cast<int>(pageItems.size()) ? pageItems[index] : nullptr;
  };
  if (MenuItem* previous = itemOf(PreviousTabIndex)) {
    previous->SetDefault(false);
  }
  const int shown = unitsPC->ActivePageIndex();
  if (MenuItem* current = itemOf(shown)) {
    current->SetDefault(true);
  }
  PreviousTabIndex = shown;
}

}  // namespace kqvx::window

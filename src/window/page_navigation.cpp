// The page items of the menu bar and the default mark of the page shown.

#include <array>

#include "window/panelmon.h"

namespace kqvx::window {

void TWenkKQVx::ShowPageIfEnabled(int index) {
  if (unitsPC->PageEnabled(index)) {
    unitsPC->SetActivePageIndex(index);
  }
}

MenuItem* TWenkKQVx::PageItem(int index) const {
  const std::array<MenuItem*, 6> pageItems = {mu_mn, graph_mn, mod1_mn, mod2_mn, mod3_mn, mod4_mn};
  return index >= 0 && index < static_cast<int>(pageItems.size()) ? pageItems[index] : nullptr;
}

void TWenkKQVx::mu_mnClick() { ShowPageIfEnabled(piMainUnit); }

void TWenkKQVx::graph_mnClick() { ShowPageIfEnabled(piGraph); }

void TWenkKQVx::mod1_mnClick() { ShowPageIfEnabled(piModule1); }

void TWenkKQVx::mod2_mnClick() { ShowPageIfEnabled(piModule2); }

void TWenkKQVx::mod3_mnClick() { ShowPageIfEnabled(piModule3); }

void TWenkKQVx::mod4_mnClick() { ShowPageIfEnabled(piModule4); }

void TWenkKQVx::comm_mnClick() { ShowPageIfEnabled(piComm); }

// The item of the page shown carries the default mark; none does for "Comm.".
void TWenkKQVx::unitsPCChange() {
  if (MenuItem* previous = PageItem(PreviousTabIndex)) {
    previous->SetDefault(false);
  }
  const int shown = unitsPC->ActivePageIndex();
  if (MenuItem* current = PageItem(shown)) {
    current->SetDefault(true);
  }
  PreviousTabIndex = shown;
}

}  // namespace kqvx::window

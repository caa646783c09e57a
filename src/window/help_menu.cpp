// The Help menu's two boxes.

#include "shell/help_about.h"
#include "window/panelmon.h"

namespace kqvx::window {

void TWenkKQVx::helpmniClick() { shell::ShowHelpBox(); }

void TWenkKQVx::aboutmniClick() { shell::ShowAboutBox(); }

}  // namespace kqvx::window

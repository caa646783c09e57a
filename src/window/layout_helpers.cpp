/*
 * Creates a label with the given name and caption, sets its font and optional colour, places it at
 * (x, y) in the parent, and returns it to the caller, who then owns it.
 */
#include "window/layout_helpers.h"

namespace kqvx::window {

std::unique_ptr<platform::gui::Label> MakeLabel(const std::string& name, const std::string& caption,
                                                GtkWidget* parent, int x, int y,
                                                const platform::gui::Font& font,
                                                std::optional<platform::gui::Rgb> colour) {
  auto label = std::make_unique<platform::gui::Label>(name, caption);
  label->SetFont(font);
  label->SetFontColour(colour);
  label->PlaceIn(parent, x, y);
  return label;
}

}  // namespace kqvx::window

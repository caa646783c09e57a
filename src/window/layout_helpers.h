#pragma once
// What the layout's parts share: the fonts and colours of the layout, and a
// label placed with its font and colour in one call.

#include <memory>
#include <optional>
#include <string>

#include "platform/gui/gui_types.h"
#include "platform/gui/label.h"

namespace kqvx::window {

inline constexpr int kLayoutFontPx = 12;
inline const platform::gui::Font kLucidaConsole{"Lucida Console", kLayoutFontPx};

inline constexpr platform::gui::Rgb kTeal{0, 128, 128};
inline constexpr platform::gui::Rgb kGreen{0, 128, 0};
inline constexpr platform::gui::Rgb kIndigoText{64, 0, 128};

std::unique_ptr<platform::gui::Label> MakeLabel(const std::string& name, const std::string& caption,
                                                GtkWidget* parent, int x, int y,
                                                const platform::gui::Font& font,
                                                std::optional<platform::gui::Rgb> colour);

}  // namespace kqvx::window

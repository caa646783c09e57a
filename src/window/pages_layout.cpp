// The page control with its seven pages, and the graph and module pages.

#include <array>

#include "window/layout_helpers.h"
#include "window/panelmon.h"

namespace kqvx::window {
namespace {

using platform::gui::Rgb;

// The graph image covers exactly this area of its page, at position 0, 0.
constexpr int kPageWidth = 723;
constexpr int kPageHeight = 161;

struct PageSpec {
  const char* name;
  const char* caption;
};

// The order must follow TPageIndex: entry 0 becomes piMainUnit and entry 6 piComm, because Page(),
// PageItem() and ShowPageIfEnabled all go by that index.
constexpr std::array<PageSpec, 7> kPages = {{
    {"muTS", "KQV Main unit"},
    {"grafTS", "Graph"},
    {"mod1TS", "QJ00.0000"},
    {"mod2TS", "QJ00.0000"},
    {"mod3TS", "QJ00.0000"},
    {"mod4TS", "QJ00.0000"},
    {"CommTS", "Comm."},
}};

// The member pointer lets one loop create each label and store it in its own window field.
struct GraphLabelSpec {
  std::unique_ptr<Label> TWenkKQVx::*label;
  const char* name;
  int x;
  int y;
  const char* hint;
  const char* caption;
  Rgb colour;
  bool visible;
};

// Maximum labels sit at the top of the graph page and minimum labels near its bottom, 25 pixels
// above the 161-pixel edge.
constexpr int kTop = 8;
constexpr int kBottom = 136;

// The two mean-voltage labels are created hidden; the four power labels start visible.
const std::array<GraphLabelSpec, 6> kGraphLabels = {{
    {&TWenkKQVx::L_p0T_max, "L_p0T_max", 8, kTop, " Power - Maximum ", "0000.00kW", kGreen, true},
    {&TWenkKQVx::L_p0T_min, "L_p0T_min", 8, kBottom, " Power - Minimum ", "0000.00kW", kGreen,
     true},
    {&TWenkKQVx::L_s0T_max, "L_s0T_max", 88, kTop, " Apparent Power - Maximum ", "0000.00kVA",
     kTeal, true},
    {&TWenkKQVx::L_S0T_min, "L_S0T_min", 88, kBottom, " Apparent Power - Minimum ", "0000.00kVA",
     kTeal, true},
    {&TWenkKQVx::L_U0T_max, "L_U0T_max", 180, kTop, " Mean Voltage - Maximum ", "0000.00V",
     kIndigoText, false},
    {&TWenkKQVx::L_U0T_min, "L_U0T_min", 180, kBottom, " Mean Voltage - Minimum ", "0000.00V",
     kIndigoText, false},
}};

struct ModuleLabelSpec {
  std::unique_ptr<Label> TWenkKQVx::*label;
  const char* name;
  const char* caption;
  int page;
};

// Each label is placed on the page named by its TPageIndex value; ModuleLabel reaches the same
// fields by slot 1 to 4.
const std::array<ModuleLabelSpec, 4> kModuleLabels = {{
    {&TWenkKQVx::M1Lab, "M1Lab", "Module 1", piModule1},
    {&TWenkKQVx::M2Lab, "M2Lab", "Module 2", piModule2},
    {&TWenkKQVx::M3Lab, "M3Lab", "Module 3", piModule3},
    {&TWenkKQVx::M4Lab, "M4Lab", "Module 4", piModule4},
}};

}  // namespace

// All seven pages are added before any Create*Page call, since those fetch their parent with
// unitsPC->Page(index).
void TWenkKQVx::CreatePages() {
  unitsPC = std::make_unique<PageControl>("unitsPC");
  for (const PageSpec& page : kPages) {
    unitsPC->AddPage(page.name, page.caption);
  }
  // 733 by 165 fills the client width, and the status bar starts right below at y 165.
  unitsPC->PlaceIn(ClientArea(), 0, 0, 733, 165);
  unitsPC->OnChange = [this] { unitsPCChange(); };
  CreateMainPage();
  CreateGraphPage();
  CreateModulePages();
  CreateCommPage();
}

void TWenkKQVx::CreateGraphPage() {
  GtkWidget* page = unitsPC->Page(piGraph);
  GrafIM = std::make_unique<Image>("GrafIM", kPageWidth, kPageHeight);
  GrafIM->PlaceIn(page, 0, 0, kPageWidth, kPageHeight);
  GrafIM->OnMouseMove = [this](int x, int y) { GrafIMMouseMove(x, y); };
  GrafIM->OnMouseLeave = [this] { GrafIMMouseLeave(); };
  for (const GraphLabelSpec& entry : kGraphLabels) {
    // This yields a reference to the window's unique_ptr field, so the assignment gives the window
    // ownership of the new label.
    auto& label = this->*entry.label;
    label = MakeLabel(entry.name, entry.caption, page, entry.x, entry.y, kLucidaConsole, entry.colour);
    label->SetHint(entry.hint);
    label->SetVisible(entry.visible);
  }
}

// Twelve lines of module text must fit below y 16 in the 161-pixel page: one
// line every 12 pixels, the font's height, whatever spacing the font asks for.
void TWenkKQVx::CreateModulePages() {
  for (const ModuleLabelSpec& entry : kModuleLabels) {
    auto& label = this->*entry.label;
    // All four labels start at 16, 16 of their own page with no colour given.
    label = MakeLabel(entry.name, entry.caption, unitsPC->Page(entry.page), 16, 16, kLucidaConsole,
                      std::nullopt);
    label->SetLineHeight(kLayoutFontPx);
  }
}

}  // namespace kqvx::window

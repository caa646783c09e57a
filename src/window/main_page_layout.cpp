// The main-unit page: eight column headers and the 35 value labels.

#include <array>
#include <string_view>
#include <optional>

#include "window/layout_helpers.h"
#include "window/panelmon.h"

namespace kqvx::window {
namespace {

using platform::gui::Rgb;

// One column header: the member it fills, its component name, caption and x. CreateMainPage places
// every header at y 8, in the grey header colour and the default font family.
struct HeaderSpec {
  std::unique_ptr<Label> TWenkKQVx::*label;
  const char* name;
  const char* caption;
  int x;
};

// One value label: the member it fills, its name, its grid cell as 1-based indexes into kColumnX
// and kRowY, its hint, the caption it is created with, and its colour, which stays unset where
// nullopt.
struct ValueSpec {
  std::unique_ptr<Label> TWenkKQVx::*label;
  const char* name;
  int column;  // 1..8
  int row;     // 1..5
  const char* hint;
  const char* caption;
  std::optional<Rgb> colour;
};

// Value columns start further left than their headers (column 3 at 168, header "Current" at 184),
// so the grid and the headers are placed separately.
constexpr std::array<int, 8> kColumnX = {16, 88, 168, 256, 344, 448, 544, 608};
// Rows lie 24 pixels apart, below the header row at y 8.
constexpr std::array<int, 5> kRowY = {35, 59, 83, 107, 131};

constexpr Rgb kMaroon{128, 0, 0};
constexpr Rgb kDarkGrey{96, 96, 96};
// The average and total labels use the same indigo as the rest of the layout.
constexpr Rgb kIndigo = kIndigoText;
constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kHeaderGrey{128, 128, 128};

const std::array<HeaderSpec, 8> kHeaders = {{
    {&TWenkKQVx::Label1, "Label1", "Voltage L-N", 16},
    {&TWenkKQVx::Label2, "Label2", "Voltage L-L", 96},
    {&TWenkKQVx::Label3, "Label3", "Current", 184},
    {&TWenkKQVx::Label4, "Label4", "Power", 272},
    {&TWenkKQVx::Label5, "Label5", "Reactive", 360},
    {&TWenkKQVx::Label6, "Label6", "Apparent", 464},
    {&TWenkKQVx::Label7, "Label7", "PF", 552},
    {&TWenkKQVx::Label8, "Label8", "Energy (Total)", 616},
}};

// Listed by page position, not in MainLabels order. Each name must also appear in MainLabels, or
// ListMainValueLabels stores nullptr for it. Row 4 holds only frequency, current N and export
// reactive energy, so the other columns leave it empty.
const std::array<ValueSpec, 35> kValues = {{
    {&TWenkKQVx::L_v01, "L_v01", 1, 1, "Voltage L1", "000.00V", kMaroon},
    {&TWenkKQVx::L_v02, "L_v02", 1, 2, "Voltage L2", "000.00V", std::nullopt},
    {&TWenkKQVx::L_v03, "L_v03", 1, 3, "Voltage L3", "000.00V", kDarkGrey},
    {&TWenkKQVx::L_freq, "L_freq", 1, 4, "Frequency", "00.00Hz", kTeal},
    {&TWenkKQVx::L_v0A, "L_v0A", 1, 5, "Average Voltage L-N (Click to show in Graph)", "000.00V",
     kIndigo},
    {&TWenkKQVx::L_v12, "L_v12", 2, 1, "Voltage L1-L2", "000.00V", kMaroon},
    {&TWenkKQVx::L_v23, "L_v23", 2, 2, "Voltage L2-L3", "000.00V", std::nullopt},
    {&TWenkKQVx::L_v31, "L_v31", 2, 3, "Voltage L3-L1", "000.00V", kDarkGrey},
    {&TWenkKQVx::L_v0P, "L_v0P", 2, 5, "Average Voltage L-L", "000.00V", kIndigo},
    {&TWenkKQVx::L_a01, "L_a01", 3, 1, "Current L1", "0000.00kA", kMaroon},
    {&TWenkKQVx::L_a02, "L_a02", 3, 2, "Current L2", "0000.00kA", std::nullopt},
    {&TWenkKQVx::L_a03, "L_a03", 3, 3, "Current L3", "0000.00kA", kDarkGrey},
    {&TWenkKQVx::L_a0N, "L_a0N", 3, 4, "Current N", "0000.00kA", kNavy},
    {&TWenkKQVx::L_a0A, "L_a0A", 3, 5, "Average Current (Click to show in Graph)", "0000.00kA",
     kIndigo},
    {&TWenkKQVx::L_p01, "L_p01", 4, 1, "Power L1", "0000.00kW", kMaroon},
    {&TWenkKQVx::L_p02, "L_p02", 4, 2, "Power L2", "0000.00kW", std::nullopt},
    {&TWenkKQVx::L_p03, "L_p03", 4, 3, "Power L3", "0000.00kW", kDarkGrey},
    {&TWenkKQVx::L_p0T, "L_p0T", 4, 5, "Total Power", "0000.00kW", kIndigo},
    {&TWenkKQVx::L_q01, "L_q01", 5, 1, "Reactive Power L1", "0000.00kvar", kMaroon},
    {&TWenkKQVx::L_q02, "L_q02", 5, 2, "Reactive Power L2", "0000.00kvar", std::nullopt},
    {&TWenkKQVx::L_q03, "L_q03", 5, 3, "Reactive Power L3", "0000.00kvar", kDarkGrey},
    {&TWenkKQVx::L_q0T, "L_q0T", 5, 5, "Total Reactive Power", "0000.00kvar", kIndigo},
    {&TWenkKQVx::L_s01, "L_s01", 6, 1, "Apparent Power L1", "0000.00kva", kMaroon},
    {&TWenkKQVx::L_s02, "L_s02", 6, 2, "Apparent Power L2", "0000.00kva", std::nullopt},
    {&TWenkKQVx::L_s03, "L_s03", 6, 3, "Apparent Power L3", "0000.00kva", kDarkGrey},
    {&TWenkKQVx::L_s0T, "L_s0T", 6, 5, "Total Apparent Power", "0000.00kva", kIndigo},
    {&TWenkKQVx::L_pf01, "L_pf01", 7, 1, "Power Factor L1", "-0.00", kMaroon},
    {&TWenkKQVx::L_pf02, "L_pf02", 7, 2, "Power Factor L2", "-0.00", std::nullopt},
    {&TWenkKQVx::L_pf03, "L_pf03", 7, 3, "Power Factor L3", "-0.00", kDarkGrey},
    {&TWenkKQVx::L_pf0T, "L_pf0T", 7, 5, "Power Factor", "-0.00", kIndigo},
    {&TWenkKQVx::L_IAE, "L_IAE", 8, 1, "Import Active Energy", "0000.00kWh", kIndigo},
    {&TWenkKQVx::L_EAE, "L_EAE", 8, 2, "Export Active Energy", "0000.00kWh", kIndigo},
    {&TWenkKQVx::L_IRE, "L_IRE", 8, 3, "Import Reactive Energy", "0000.00kvarh", kIndigo},
    {&TWenkKQVx::L_ERE, "L_ERE", 8, 4, "Export Reactive Energy", "0000.00kvarh", kIndigo},
    {&TWenkKQVx::L_AEN, "L_AEN", 8, 5, "Apparent Energy", "0000.00kVAh", kIndigo},
}};

}  // namespace

// Every label must exist before ListMainValueLabels and WireValueHandlers run, because both read
// the members these loops fill.
void TWenkKQVx::CreateMainPage() {
  GtkWidget* page = unitsPC->Page(piMainUnit);
  for (const HeaderSpec& entry : kHeaders) {
    // Assigns through the member pointer, so the new label belongs to this window's member.
    this->*entry.label =
        MakeLabel(entry.name, entry.caption, page, entry.x, 8, {"", kLayoutFontPx}, kHeaderGrey);
  }
  for (const ValueSpec& entry : kValues) {
    auto& label = this->*entry.label;
    // Indexes are 1-based. For example, L_a0N at column 3, row 4 lands at (kColumnX[2], kRowY[3])
    // = (168, 107).
    label = MakeLabel(entry.name, entry.caption, page, kColumnX[entry.column - 1],
                      kRowY[entry.row - 1], kLucidaConsole, entry.colour);
    label->SetHint(entry.hint);
  }
  ListMainValueLabels();
  WireValueHandlers();
}

// Fills MainValueLabels in MainLabels order, so slot i receives the text MainUnitTexts puts in
// Labels[i]. The pointers stay owned by the unique_ptr members.
void TWenkKQVx::ListMainValueLabels() {
  for (int i = 0; i < MainLabelCount; ++i) {
    MainValueLabels[i] = ValueLabelNamed(MainLabels[i].Name);
  }
}

// Only three labels react to the mouse. The two mean labels share MeanLabelHover and differ only
// in the label they pass to it.
void TWenkKQVx::WireValueHandlers() {
  L_freq->OnDblClick = [this] { L_freqDblClick(); };
  L_freq->OnMouseEnter = [this] { L_freqMouseEnter(); };
  L_freq->OnMouseLeave = [this] { L_freqMouseLeave(); };
  L_v0A->OnClick = [this] { L_v0AClick(); };
  L_v0A->OnMouseEnter = [this] { MeanLabelHover(*L_v0A, true); };
  L_v0A->OnMouseLeave = [this] { MeanLabelHover(*L_v0A, false); };
  L_a0A->OnClick = [this] { L_a0AClick(); };
  L_a0A->OnMouseEnter = [this] { MeanLabelHover(*L_a0A, true); };
  L_a0A->OnMouseLeave = [this] { MeanLabelHover(*L_a0A, false); };
}

// Searches all 35 entries by name and returns nullptr when none matches. The caller gets a
// non-owning pointer.
Label* TWenkKQVx::ValueLabelNamed(std::string_view name) const {
  for (const ValueSpec& entry : kValues) {
    if (name == entry.name) {
      return (this->*entry.label).get();
    }
  }
  return nullptr;
}

}  // namespace kqvx::window

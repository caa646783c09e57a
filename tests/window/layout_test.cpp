// The window as the layout builds it: every component with its texts, place
// and state at creation.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace kqvx::test {
namespace {

using platform::gui::Control;
using platform::gui::Rgb;

// One expected control: a pointer into the form, its name, caption, hint, left and top, and its
// enabled and visible flags at creation.
struct ControlRow {
  const Control* control;
  std::string name;
  std::string caption;  // label and button captions; "" for others
  std::string hint;
  int x;
  int y;
  bool enabled;
  bool visible;
};

// Only labels and buttons are asked for a caption; any other control gives "", which the rows for
// edits, images and the log expect.
std::string CaptionOf(const Control* control) {
  if (const auto* label = dynamic_cast<const platform::gui::Label*>(control)) {
    return label->Caption();
  }
  if (const auto* button = dynamic_cast<const platform::gui::Button*>(control)) {
    return button->Caption();
  }
  return "";
}

class LayoutTest : public MainWindowFixture {};

TEST_F(LayoutTest, EveryControlHasItsNameCaptionHintPlaceAndState) {
  // The form is built without being shown, so every value comes from the layout and from creation
  // alone.
  form = std::make_unique<window::TWenkKQVx>();
  const window::TWenkKQVx& w = *form;
  // Hints keep their leading and trailing spaces exactly as the layout sets them.
  const std::vector<ControlRow> rows = {
      {w.Label1.get(), "Label1", "Voltage L-N", "", 16, 8, true, true},
      {w.Label8.get(), "Label8", "Energy (Total)", "", 616, 8, true, true},
      {w.L_v01.get(), "L_v01", "000.00V", "Voltage L1", 16, 35, true, true},
      {w.L_freq.get(), "L_freq", "00.00Hz", "Frequency", 16, 107, true, true},
      {w.L_v0A.get(), "L_v0A", "000.00V", "Average Voltage L-N (Click to show in Graph)", 16, 131,
       true, true},
      {w.L_v0P.get(), "L_v0P", "000.00V", "Average Voltage L-L", 88, 131, true, true},
      {w.L_a0N.get(), "L_a0N", "0000.00kA", "Current N", 168, 107, true, true},
      {w.L_p0T.get(), "L_p0T", "0000.00kW", "Total Power", 256, 131, true, true},
      {w.L_q02.get(), "L_q02", "0000.00kvar", "Reactive Power L2", 344, 59, true, true},
      {w.L_s03.get(), "L_s03", "0000.00kva", "Apparent Power L3", 448, 83, true, true},
      {w.L_pf0T.get(), "L_pf0T", "-0.00", "Power Factor", 544, 131, true, true},
      {w.L_ERE.get(), "L_ERE", "0000.00kvarh", "Export Reactive Energy", 608, 107, true, true},
      {w.L_AEN.get(), "L_AEN", "0000.00kVAh", "Apparent Energy", 608, 131, true, true},
      {w.GrafIM.get(), "GrafIM", "", "", 0, 0, true, true},
      {w.L_p0T_max.get(), "L_p0T_max", "0000.00kW", " Power - Maximum ", 8, 8, true, true},
      {w.L_S0T_min.get(), "L_S0T_min", "0000.00kVA", " Apparent Power - Minimum ", 88, 136, true,
       true},
      {w.L_U0T_max.get(), "L_U0T_max", "0000.00V", " Mean Voltage - Maximum ", 180, 8, true,
       false},
      {w.L_U0T_min.get(), "L_U0T_min", "0000.00V", " Mean Voltage - Minimum ", 180, 136, true,
       false},
      {w.M3Lab.get(), "M3Lab", "Module 3", "", 16, 16, true, true},
      {w.adre.get(), "adre", "", " IP Address or Hostname ", 8, 8, true, true},
      {w.prte.get(), "prte", "", " TCP Port ", 121, 8, true, true},
      {w.DevHED.get(), "DevHED", "", "Device Address HEX ", 192, 8, true, true},
      {w.devSPE.get(), "devSPE", "", " Device Address DEC ", 232, 8, true, true},
      {w.Edit4.get(), "Edit4", "", "function HEX ", 296, 8, true, true},
      {w.funcSPE.get(), "funcSPE", "", " function DEC ", 336, 8, true, true},
      {w.Edit5.get(), "Edit5", "", "register no HEX ", 400, 8, true, true},
      {w.regSPE.get(), "regSPE", "", " register no DEC ", 448, 8, true, true},
      {w.Edit6.get(), "Edit6", "", " length or data HEX ", 520, 8, true, true},
      {w.dataSPE.get(), "dataSPE", "", " length or data DEC ", 568, 8, true, true},
      {w.cmdLB.get(), "cmdLB", ">", "", 639, 12, true, true},
      {w.sendcmdb.get(), "sendcmdb", "Se&nd", "send command", 656, 8, false, true},
      {w.Logm.get(), "Logm", "", "", 8, 40, true, true},
      {w.kqvxstb.get(), "kqvxstb", "", "", 0, 165, true, true},
  };
  // Every row is checked field by field, and each control's Tag must be 0.
  for (const ControlRow& row : rows) {
    // Adds the control's name to every failure message inside this pass.
    SCOPED_TRACE(row.name);
    // A missing control stops the test, since every check after it would dereference null.
    ASSERT_NE(row.control, nullptr);
    EXPECT_EQ(row.control->Name(), row.name);
    EXPECT_EQ(CaptionOf(row.control), row.caption);
    EXPECT_EQ(row.control->Hint(), row.hint);
    EXPECT_EQ(row.control->Left(), row.x);
    EXPECT_EQ(row.control->Top(), row.y);
    EXPECT_EQ(row.control->Enabled(), row.enabled);
    EXPECT_EQ(row.control->Visible(), row.visible);
    EXPECT_EQ(row.control->Tag, 0);
  }
}

TEST_F(LayoutTest, ValueLabelsUseTheFixedFontAndTheirRowColours) {
  form = std::make_unique<window::TWenkKQVx>();
  const window::TWenkKQVx& w = *form;
  // The value labels share a fixed-width font at size 12.
  const platform::gui::Font lucida{"Lucida Console", 12};
  EXPECT_EQ(w.L_v01->GetFont(), lucida);
  EXPECT_EQ(w.L_v01->FontColour(), (Rgb{128, 0, 0}));
  // L_v02 sets no colour of its own (nullopt), unlike its neighbours L_v01 and L_v03.
  EXPECT_EQ(w.L_v02->FontColour(), std::nullopt);
  EXPECT_EQ(w.L_v03->FontColour(), (Rgb{96, 96, 96}));
  EXPECT_EQ(w.L_freq->FontColour(), (Rgb{0, 128, 128}));
  EXPECT_EQ(w.L_a0N->FontColour(), (Rgb{0, 0, 128}));
  EXPECT_EQ(w.L_IAE->FontColour(), (Rgb{64, 0, 128}));
  EXPECT_EQ(w.Label3->FontColour(), (Rgb{128, 128, 128}));
  EXPECT_EQ(w.L_p0T_max->FontColour(), (Rgb{0, 128, 0}));
  // Edit fields carry a font colour as well.
  EXPECT_EQ(w.Edit5->FontColour(), (Rgb{0, 0, 128}));
  // The log uses a fixed-width font of its own, Courier New at 11.
  EXPECT_EQ(w.Logm->GetFont(), (platform::gui::Font{"Courier New", 11}));
}

TEST_F(LayoutTest, FieldsHaveTheirValuesAndLimits) {
  form = std::make_unique<window::TWenkKQVx>();
  const window::TWenkKQVx& w = *form;
  EXPECT_EQ(w.adre->Text(), "192.168.1.100");
  EXPECT_EQ(w.prte->Text(), "502");
  EXPECT_EQ(w.DevHED->Text(), "01");
  // DevHED and Edit4 take at most six characters, while Edit5 reports a MaxLength of 0.
  EXPECT_EQ(w.DevHED->MaxLength(), 6);
  EXPECT_EQ(w.Edit4->Text(), "04");
  EXPECT_EQ(w.Edit4->MaxLength(), 6);
  EXPECT_EQ(w.Edit5->Text(), "0006");
  EXPECT_EQ(w.Edit5->MaxLength(), 0);
  EXPECT_EQ(w.Edit6->Text(), "0002");
  // Each tuple holds a spin edit, its maximum and its start value, and every range starts at 0.
  // Device and function fit 0..255; register and data fit 0..65535.
  for (const auto& [spin, maxValue, value] :
       {std::tuple{w.devSPE.get(), 255, 1}, std::tuple{w.funcSPE.get(), 255, 4},
        std::tuple{w.regSPE.get(), 65535, 6}, std::tuple{w.dataSPE.get(), 65535, 2}}) {
    SCOPED_TRACE(spin->Name());
    EXPECT_EQ(spin->MinValue(), 0);
    EXPECT_EQ(spin->MaxValue(), maxValue);
    EXPECT_EQ(spin->Value(), value);
  }
  EXPECT_EQ(w.Logm->LineCount(), 0u);  // FormCreate empties it
  // The restore timer starts disabled, with an interval of 1000.
  EXPECT_FALSE(w.restoretimer->Enabled());
  EXPECT_EQ(w.restoretimer->Interval(), 1000u);
}

// The port field keeps its place and size, and shows all five digits of a
// port: the text fits inside the frame without being scrolled.
TEST_F(LayoutTest, AFiveDigitPortShowsWholeInItsField) {
  // This test shows the window, since allocations and text layout exist only once the entry is
  // mapped.
  ShowWindow();
  form->prte->SetText("38319");
  GtkWidget* entry = form->prte->Widget();
  // Moving the cursor to the end makes GTK scroll text that does not fit, and any scrolling would
  // show in scroll_offset.
  gtk_editable_set_position(GTK_EDITABLE(entry), -1);
  // Waits until the entry is mapped and no events are pending, so its size and layout are final.
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(entry) && !gtk_events_pending(); }));

  GtkAllocation field;
  gtk_widget_get_allocation(entry, &field);
  GtkAllocation host;
  gtk_widget_get_allocation(form->adre->Widget(), &host);
  EXPECT_EQ(field.width, 48);
  // The port field has the same height and top as the address field beside it.
  EXPECT_EQ(field.height, host.height);
  EXPECT_EQ(field.y, host.y);
  // 0 means no part of the text's start is scrolled out of view.
  EXPECT_EQ(GTK_ENTRY(entry)->scroll_offset, 0);
  gint textX = 0;
  gtk_entry_get_layout_offsets(GTK_ENTRY(entry), &textX, nullptr);
  gint textWidth = 0;
  pango_layout_get_pixel_size(gtk_entry_get_layout(GTK_ENTRY(entry)), &textWidth, nullptr);
  // The text must start at or after the left frame thickness and end at or before the right one:
  // textX >= xthickness and textX + textWidth <= width - xthickness.
  EXPECT_GE(textX, gtk_widget_get_style(entry)->xthickness);
  EXPECT_LE(textX + textWidth, field.width - gtk_widget_get_style(entry)->xthickness);
}

TEST_F(LayoutTest, PagesAndMenusStartAsTheLayoutSays) {
  form = std::make_unique<window::TWenkKQVx>();
  const window::TWenkKQVx& w = *form;
  // Seven pages in this order, all visible and enabled at creation, with the first one active.
  ASSERT_EQ(w.unitsPC->PageCount(), 7);
  const std::vector<std::string> pageNames = {"muTS",   "grafTS", "mod1TS", "mod2TS",
                                              "mod3TS", "mod4TS", "CommTS"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(w.unitsPC->PageName(i), pageNames[i]);
    EXPECT_TRUE(w.unitsPC->TabVisible(i));
    EXPECT_TRUE(w.unitsPC->PageEnabled(i));
  }
  EXPECT_EQ(w.unitsPC->ActivePageIndex(), 0);

  struct ItemRow {
    const platform::gui::MenuItem* item;
    std::string caption;
    std::string hint;
    bool enabled;
    bool visible;
  };
  // Separators have the caption "|" and are disabled; Force Exit starts hidden.
  const std::vector<ItemRow> items = {
      {w.file_mn, "&Device", "", true, true},
      {w.ConnectMN, "&Connect!", " connect to device ", true, true},
      {w.DisconnectMN, "&Disconnect!", " disconnect from connected device ", true, true},
      {w.comm_mn, "Co&mmunication...", "Show communication dialog", true, true},
      {w.changeDevAddrMN, "Change &Device Address online",
       " change RTU device address to one used in Communication window  while working online ",
       true, true},
      {w.MenuItem1, "E&xit", "Close program", true, true},
      {w.MenuItem2, "|", "", false, true},
      {w.mu_mn, "&KQVx", "Main unit", true, true},
      {w.graph_mn, "&Graph", "Graph of measured values", true, true},
      {w.mod1_mn, "QJ0&1", "First module", true, true},
      {w.mod4_mn, "QJ0&4", "Fourth module", true, true},
      {w.MenuItem7, "|", "", false, true},
      {w.RelayMni, "&Relay", "", true, true},
      {w.DO1mni, "&DO1", "Relay 1", true, true},
      {w.DO2mni, "D&O2", "Relay 2", true, true},
      {w.prgmn, "&Help", "Help and tools", true, true},
      {w.aboutmni1, "About...", "", true, true},
      {w.helpmni, "Help...", "", true, true},
      {w.openfolderMN, "Open Folder with Data", " dir ", true, true},
      {w.ForceExitMN, "&Force Exit ", "Terminate app immediately", true, false},
  };
  for (const ItemRow& row : items) {
    SCOPED_TRACE(row.caption);
    EXPECT_EQ(row.item->Caption(), row.caption);
    EXPECT_EQ(row.item->Hint(), row.hint);
    EXPECT_EQ(row.item->Enabled(), row.enabled);
    EXPECT_EQ(row.item->Visible(), row.visible);
    // No menu item starts checked.
    EXPECT_FALSE(row.item->Checked());
  }
  // changeDevAddrMN checks itself when clicked, though it starts unchecked.
  EXPECT_TRUE(w.changeDevAddrMN->AutoCheck());
  // The menu bar holds eleven top items, with the Help menu last.
  EXPECT_EQ(w.KQVxMenu->Items().size(), 11u);
  EXPECT_EQ(w.KQVxMenu->Items().back().get(), w.prgmn);
}

}  // namespace
}  // namespace kqvx::test

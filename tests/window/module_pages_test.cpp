// The module pages on the real window: the page items named after the
// instrument, which pages exist, the pages' texts from the blocks, and the
// page navigation with its default marks.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "link/instrument_info.h"
#include "link/shared_data.h"
#include "main_window_fixture.h"

namespace kqvx::test {
namespace {

using Names = std::array<std::string, link::ModuleCount>;
using Flags = std::array<bool, link::ModuleCount>;

// Names carrying the marks that the module-kind checks look for: a temperature, a clock and a
// network module, in that order.
constexpr const char* kTemperature = "QJ4.20 Temp";
constexpr const char* kClock = "QJ1.10 Clock";
constexpr const char* kNetwork = "QJ12.30 Net";

// The instrument info, the KQV3 blocks and the pulse counters are shared by the whole process.
// They are cleared before the window is shown, so it starts from empty data. They are cleared
// again after the fixture has torn the window down, so the next test starts the same way.
class ModulePagesTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ResetSharedData();
    ShowWindow();
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    ResetSharedData();
  }

  static void ResetSharedData() {
    // Assigning {} to the whole info clears every name and network text at once.
    link::EditInstrumentInfo([](link::TInstrumentInfo& info) { info = {}; });
    link::SetKqv3Blocks({}, {});
    link::SetPulseCounters(0, 0);
  }

  static void SetNames(const std::string& mainUnit, const Names& modules) {
    link::EditInstrumentInfo([&](link::TInstrumentInfo& info) {
      info.MainUnitName = mainUnit;
      info.ModuleName = modules;
    });
  }

  // Slots count from 0 here, while the items' captions number them from 1.
  platform::gui::MenuItem* ModuleItem(int slot) const {
    const std::array<platform::gui::MenuItem*, 4> items = {form->mod1_mn, form->mod2_mn,
                                                            form->mod3_mn, form->mod4_mn};
    return items[static_cast<std::size_t>(slot)];
  }
  platform::gui::Label* ModuleLabel(int slot) const {
    const std::array<platform::gui::Label*, 4> labels = {form->M1Lab.get(), form->M2Lab.get(),
                                                         form->M3Lab.get(), form->M4Lab.get()};
    return labels[static_cast<std::size_t>(slot)];
  }

  // Records each page the page control shows, then runs the window's handler.
  void WatchPages() {
    // Replaces the page control's change handler with one that first records the new page index
    // and then calls the window's own handler, so the window behaves as before. Page changes made
    // before this call are not recorded.
    form->unitsPC->OnChange = [this] {
      pagesShown_.push_back(form->unitsPC->ActivePageIndex());
      form->unitsPCChange();
    };
  }
  std::vector<int> pagesShown_;
};

TEST_F(ModulePagesTest, ModuleTabsByKindAndNames) {
  struct Case {
    std::string what;
    bool rtu;
    std::int32_t kind;
    std::string mainUnit;
    Names names;
    std::string muCaption;
    Names captions;
    Flags tabs;
    Flags shown;  // visible and enabled; else disabled and hidden
    Names namesAfter;
  };
  // A KQV3 (kind 3) shows a tab for each slot, but only the named slots' pages; a KQV1 (kind 1)
  // shows only slot 1. Kind 0 over TCP clears all names. Over RTU, kind 0 keeps slot 1's name and
  // page, without a tab, and clears the other names. '&' in the instrument's texts is doubled so
  // it stays literal, and '_' is kept.
  const Case cases[] = {
      {"KQV3 with an empty slot 2", false, 3, "KQV3-400 Main",
       {kTemperature, "", kClock, kNetwork}, "&KQV3-400 Main",
       {"QJ4.20 Temp\u00B7&1", "", "QJ1.10 Clock\u00B7&3", "QJ12.30 Net\u00B7&4"},
       {true, true, true, true}, {true, false, true, true},
       {kTemperature, "", kClock, kNetwork}},
      {"KQV1", false, 1, "KQV1-230 Meter", {"Internal", "", "", ""}, "&KQV1-230 Meter",
       {"Internal\u00B7&1", "", "", ""}, {true, false, false, false},
       {true, false, false, false}, {"Internal", "", "", ""}},
      {"TCP link start", false, 0, "", {"", "", "", ""}, "&", {"", "", "", ""},
       {false, false, false, false}, {false, false, false, false}, {"", "", "", ""}},
      {"RTU link start after a KQV3", true, 0, "KQV3-400 Main",
       {kTemperature, kClock, kNetwork, "QJ4.21 Temp"}, "&KQV3-400 Main",
       {"QJ4.20 Temp\u00B7&1", "QJ1.10 Clock\u00B7&2", "QJ12.30 Net\u00B7&3",
        "QJ4.21 Temp\u00B7&4"},
       {false, false, false, false}, {true, false, false, false},
       {kTemperature, "", "", ""}},
      {"instrument texts with & and _", false, 3, "R&D_Main", {"A&B", "", "", "x_y"},
       "&R&&D_Main", {"A&&B\u00B7&1", "", "", "x_y\u00B7&4"}, {true, true, true, true},
       {true, false, false, true}, {"A&B", "", "", "x_y"}},
  };
  for (const Case& c : cases) {
    shell::Settings.RtuMode = c.rtu;
    SetNames(c.mainUnit, c.names);
    // ShowModuleTabs both sets the items and pages and rewrites the shared names, which are read
    // back after it.
    form->ShowModuleTabs(c.kind);
    EXPECT_EQ(form->mu_mn->Caption(), c.muCaption) << c.what;
    const link::TInstrumentInfo info = link::InstrumentInfo();
    for (int slot = 0; slot < link::ModuleCount; ++slot) {
      const int page = window::piModule1 + slot;
      const std::string where = c.what + ", slot " + std::to_string(slot + 1);
      EXPECT_EQ(ModuleItem(slot)->Caption(), c.captions[slot]) << where;
      // Every item stays visible and enabled, even for an empty slot; only its page is hidden.
      EXPECT_TRUE(ModuleItem(slot)->Visible() && ModuleItem(slot)->Enabled()) << where;
      EXPECT_EQ(form->unitsPC->TabVisible(page), c.tabs[slot]) << where;
      EXPECT_EQ(form->unitsPC->PageVisible(page), c.shown[slot]) << where;
      EXPECT_EQ(form->unitsPC->PageEnabled(page), c.shown[slot]) << where;
      EXPECT_EQ(info.ModuleName[slot], c.namesAfter[slot]) << where;
    }
  }
}

TEST_F(ModulePagesTest, ALinkStartMovesTheDisplayOffTheModulePagesInTurn) {
  // Shows the third module's page and marks its item as default before the pages start being
  // watched.
  form->mod3_mnClick();
  EXPECT_TRUE(form->mod3_mn->Default());
  WatchPages();
  // With the names emptied, the pages are hidden one by one. The display first steps to the fourth
  // module's page, then to the communication page, and no item keeps the default mark.
  Event(shell::evInstrumentKind, 0);  // TCP: the names are empty
  EXPECT_EQ(pagesShown_, (std::vector<int>{window::piModule4, window::piComm}));
  EXPECT_EQ(form->unitsPC->ActivePageIndex(), window::piComm);
  EXPECT_EQ(form->PreviousTabIndex, window::piComm);
  for (platform::gui::MenuItem* item : {form->mu_mn, form->graph_mn, form->mod1_mn,
                                        form->mod2_mn, form->mod3_mn, form->mod4_mn}) {
    EXPECT_FALSE(item->Default()) << item->Name();
  }
}

TEST_F(ModulePagesTest, ADisabledPageIsNotShownAnEnabledOneWithoutATabIs) {
  // Starts from the main page, so a click that does nothing leaves the main page shown.
  form->mu_mnClick();
  SetNames("KQV3-400 Main", {kTemperature, "", kClock, ""});
  form->ShowModuleTabs(3);
  WatchPages();
  // The second and fourth slots have no name, so their pages are hidden and disabled and these
  // clicks change nothing.
  form->mod2_mnClick();
  form->mod4_mnClick();
  EXPECT_TRUE(pagesShown_.empty());
  EXPECT_EQ(form->unitsPC->ActivePageIndex(), window::piMainUnit);
  EXPECT_TRUE(form->mu_mn->Default());

  shell::Settings.RtuMode = true;  // a reconnect: slot 1 keeps its name, no tab
  // Kind 0 now leaves slot 1's page shown and enabled, so its item selects that page although it
  // has no tab.
  form->ShowModuleTabs(0);
  form->mod1_mnClick();
  EXPECT_EQ(form->unitsPC->ActivePageIndex(), window::piModule1);
  EXPECT_TRUE(form->mod1_mn->Default());
  EXPECT_FALSE(form->mu_mn->Default());
  // A click on the page already shown fires no change, so only one page is recorded.
  form->mod1_mnClick();  // the page shown: no change
  EXPECT_EQ(pagesShown_, (std::vector<int>{window::piModule1}));
}

TEST_F(ModulePagesTest, IoModulesShowTemperaturesThenTheClockAndLeaveOthers) {
  // Slot 1's name carries both the temperature and the clock mark, and that slot shows the clock.
  // Slot 3's name matches no kind, so it keeps its placeholder "Module 3".
  SetNames("KQV3-400 Main", {"QJ4 QJ1.", kTemperature, "QJ9.99 Other", kClock});
  link::TReplyBuffer modules;
  for (const int pos : {62, 64, 66, 68}) {  // slots 1 and 2 over TCP
    // Each byte written holds its own buffer position minus one, so the shown temperatures reveal
    // where slot 2 reads: 66 and 68 come from positions 67 and 69.
    modules.At(pos + 1) = static_cast<std::uint8_t>(pos);
  }
  link::TReplyBuffer clock;
  const std::uint8_t clockBytes[] = {26, 3, 5, 14, 3, 9, 6, 1, 0, 255, 128};
  for (int k = 0; k < 11; ++k) {
    clock.At(10 + k) = clockBytes[k];
  }
  link::SetKqv3Blocks(modules, clock);
  // The modules-ready event fills each slot's page from the two blocks, choosing the text by the
  // kind its name shows.
  Event(shell::evModulesReady, 0);
  const std::string clockText =
      "14:03:09\nSaturday 5. March 2026 \n\n00000001 00000000 11111111 10000000";
  EXPECT_EQ(form->M1Lab->Caption(), clockText) << "a name with both marks ends with the clock";
  EXPECT_EQ(form->M2Lab->Caption(), "66 \u00B0C\n68 \u00B0C");
  EXPECT_EQ(form->M3Lab->Caption(), "Module 3");
  EXPECT_EQ(form->M4Lab->Caption(), clockText);
}

TEST_F(ModulePagesTest, NetworkModulesShowTheOneSetOfNetworkTexts) {
  SetNames("KQV3-400 Main", {kNetwork, kClock, kNetwork, ""});
  link::EditInstrumentInfo([](link::TInstrumentInfo& info) {
    info.NetIp = "10.0.0.5";
    info.NetPort = 502;
  });
  // Both network-named slots get the same text. Slot 2, named as a clock, and the empty slot 4
  // keep their placeholders, since this event writes only network texts.
  Event(shell::evNetworkInfoReady, 4);
  // Only the first 27 characters are compared: the IP line with its port, plus the first letter of
  // the next line.
  EXPECT_EQ(form->M1Lab->Caption().substr(0, 27), "IP Address:  10.0.0.5:502\nR");
  EXPECT_EQ(form->M3Lab->Caption(), form->M1Lab->Caption());
  EXPECT_EQ(form->M2Lab->Caption(), "Module 2");
  EXPECT_EQ(form->M4Lab->Caption(), "Module 4");
}

// Also while unidentified, and into slot 1 whatever the names say.
TEST_F(ModulePagesTest, InternalModuleFillsSlotOneAndThePulseCountersOverRtu) {
  // Over RTU, with every name empty and kind 0, no slot is identified, yet the internal module's
  // text still goes to slot 1.
  shell::Settings.RtuMode = true;
  SetNames("", {"", "", "", ""});
  form->ShowModuleTabs(0);
  link::TReplyBuffer block;
  const std::uint8_t clockBytes[] = {26, 12, 3, 7, 5, 9};
  for (int k = 0; k < 6; ++k) {
    block.At(4 + 4 + k) = clockBytes[k];  // data bytes 4 to 9 over RTU
  }
  block.At(4 + 19) = 0x2A;  // DI 1 counter 42
  block.At(4 + 20) = 0xFF;  // DI 2 counter -1
  block.At(4 + 21) = 0xFF;
  block.At(4 + 22) = 0xFF;
  block.At(4 + 23) = 0xFF;
  link::SetModuleBlock(block);
  // Besides writing slot 1's text, the event stores the two pulse counters in the current record,
  // which is read back through link::CurrentRecord.
  Event(shell::evInternalIoReady, 0);
  EXPECT_NE(form->M1Lab->Caption().find("Time & Date: 07:05:09   03.12.2026\n"), std::string::npos)
      << form->M1Lab->Caption();
  const link::TMeasurementRecord record = link::CurrentRecord();
  EXPECT_EQ(record.DI1, 42);
  // Four 0xFF bytes read as a signed 32-bit count give -1.
  EXPECT_EQ(record.DI2, -1);
  // The text is written even though slot 1's page stays hidden.
  EXPECT_FALSE(form->unitsPC->PageVisible(window::piModule1));
}

}  // namespace
}  // namespace kqvx::test

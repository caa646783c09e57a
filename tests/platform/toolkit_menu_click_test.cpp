// Menu bar items clicked with the real pointer: an item without a submenu
// acts on one ordinary click and leaves nothing grabbed; a title keeps its
// submenu open. The bar grabs the pointer, so these tests run alone.

#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/menu.h"
#include "support/widget_on_screen.h"
#include "support/x_test_input.h"
#include "toolkit_fixture.h"

namespace kqvx::test {
namespace {

using platform::gui::MainMenu;
using platform::gui::MenuItem;

// A hold well past the toolkit's menu time-out (500 ms).
constexpr unsigned kLongHoldMs = 700;

class MenuClickTest : public ToolkitTest {
protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    menu = std::make_unique<MainMenu>("KQVxMenu");
    device = &menu->Add(std::make_unique<MenuItem>("file_mn", "&Device"));
    connect = &device->Add(std::make_unique<MenuItem>("ConnectMN", "&Connect!"));
    graph = &menu->Add(std::make_unique<MenuItem>("graph_mn", "&Graph"));
    connect->OnClick = [this] { ++connectClicks; };
    graph->OnClick = [this] { ++graphClicks; };
    menu->AttachTo(*form);
    ASSERT_TRUE(ShowAndWait(Window()));
  }

  void TearDown() override {
    menu.reset();
    ToolkitTest::TearDown();
  }

  void Click(const MenuItem& item, unsigned holdMs = 40) {
    const ScreenPoint point = CentreOf(item.Widget());
    input.Click(point.x, point.y, holdMs);
  }

  // Handles every event the server has sent so far.
  static bool Drain() {
    return PumpUntil([] { return gtk_events_pending() == FALSE; });
  }

  bool BarClosed() const { return !GTK_MENU_SHELL(menu->Widget())->active && NothingGrabbed(); }

  bool SubmenuShown() const {
    return gtk_widget_get_mapped(gtk_menu_item_get_submenu(GTK_MENU_ITEM(device->Widget())));
  }

  XTestInput input;
  std::unique_ptr<MainMenu> menu;
  MenuItem* device = nullptr;
  MenuItem* connect = nullptr;
  MenuItem* graph = nullptr;
  int connectClicks = 0;
  int graphClicks = 0;
};

TEST_F(MenuClickTest, AnItemWithoutSubmenuActsOnceOnOneClickAndLeavesTheBarClosed) {
  for (const unsigned holdMs : {40U, kLongHoldMs}) {
    const int before = graphClicks;
    Click(*graph, holdMs);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(graphClicks, before + 1) << "held " << holdMs << " ms";
    EXPECT_TRUE(BarClosed()) << "held " << holdMs << " ms";
  }
}

TEST_F(MenuClickTest, ATitleKeepsItsSubmenuOpenAfterOneClick) {
  Click(*device);
  ASSERT_TRUE(PumpUntil([&] { return SubmenuShown(); }));
  ASSERT_TRUE(Drain());
  EXPECT_TRUE(SubmenuShown());
  EXPECT_TRUE(GTK_MENU_SHELL(menu->Widget())->active);

  Click(*connect);
  ASSERT_TRUE(Drain());
  EXPECT_EQ(connectClicks, 1);
  EXPECT_TRUE(PumpUntil([&] { return BarClosed() && !SubmenuShown(); }));
}

// The press reaches the bar through the open submenu.
TEST_F(MenuClickTest, OneClickOnAnItemWithoutSubmenuWhileASubmenuIsOpenActs) {
  Click(*device);
  ASSERT_TRUE(PumpUntil([&] { return SubmenuShown(); }));
  ASSERT_TRUE(Drain());

  Click(*graph);
  ASSERT_TRUE(Drain());
  EXPECT_EQ(graphClicks, 1);
  EXPECT_EQ(connectClicks, 0);
  EXPECT_TRUE(PumpUntil([&] { return BarClosed() && !SubmenuShown(); }));
}

// Pressed on the item, released elsewhere: nothing acts, nothing stays grabbed.
TEST_F(MenuClickTest, AReleaseAwayFromTheItemRunsNothingAndLeavesTheBarClosed) {
  const ScreenPoint on = CentreOf(graph->Widget());
  const ScreenPoint away = CentreOf(form->ClientArea());
  input.Press(on.x, on.y);
  ASSERT_TRUE(PumpUntil([&] { return GTK_MENU_SHELL(menu->Widget())->active; }));
  input.Release(away.x, away.y);
  ASSERT_TRUE(Drain());
  EXPECT_EQ(graphClicks, 0);
  EXPECT_TRUE(BarClosed());
}

}  // namespace
}  // namespace kqvx::test

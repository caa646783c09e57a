// A menu of the menu bar opening: the pointer grab of a real popup, so these
// tests run alone on the display.

#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/keyboard_state.h"
#include "platform/gui/menu.h"
#include "toolkit_fixture.h"

namespace kqvx::test {
namespace {

using platform::gui::MainMenu;
using platform::gui::MenuItem;

using SubmenuTest = ToolkitTest;

// The "&Help" menu decides what it shows each time it opens.
TEST_F(SubmenuTest, OpeningTheSubmenuRunsItsItemsOnClickBeforeItShows) {
  MainMenu menu("KQVxMenu");
  MenuItem& help = menu.Add(std::make_unique<MenuItem>("prgmn", "&Help"));
  MenuItem& forceExit = help.Add(std::make_unique<MenuItem>("ForceExitMN", "&Force Exit "));
  forceExit.SetVisible(false);
  int opened = 0;
  help.OnClick = [&] {
    ++opened;
    forceExit.SetVisible(platform::gui::CurrentShiftState() == 0);
  };
  menu.AttachTo(*form);
  ASSERT_TRUE(ShowAndWait(form->Window()));

  GtkMenuShell* bar = GTK_MENU_SHELL(menu.Widget());
  gtk_menu_shell_select_item(bar, help.Widget());
  GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(help.Widget()));
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(submenu); }));
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(gtk_widget_get_mapped(forceExit.Widget()));  // shown in the menu as it opened
  gtk_menu_shell_deactivate(bar);
  ASSERT_TRUE(PumpUntil([&] { return !gtk_widget_get_mapped(submenu); }));

  gtk_menu_shell_select_item(bar, help.Widget());
  EXPECT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(submenu); }));
  EXPECT_EQ(opened, 2);
  gtk_menu_shell_deactivate(bar);
}

}  // namespace
}  // namespace kqvx::test

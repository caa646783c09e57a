// The main menu: captions with access keys, check marks that toggle before the
// click handler, the default mark, shortcuts and hints.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/menu.h"
#include "platform/gui/status_bar.h"
#include "toolkit_fixture.h"

namespace kqvx::test {
namespace {

using platform::gui::MainMenu;
using platform::gui::MenuItem;
using platform::gui::StatusBar;

// The item's widget is a bin whose single child is taken to be its label; the caption and
// access-key checks below read that label.
GtkLabel* LabelOf(const MenuItem& item) {
  return GTK_LABEL(gtk_bin_get_child(GTK_BIN(item.Widget())));
}

// Looks only at the first attribute run of the label's layout, so bold must start at the first
// character to count. Any weight at or above PANGO_WEIGHT_BOLD counts, so heavier weights pass
// too.
bool ShowsBold(const MenuItem& item) {
  PangoAttrList* attributes = pango_layout_get_attributes(gtk_label_get_layout(LabelOf(item)));
  // A label without an attribute list is read as not bold rather than dereferenced.
  if (attributes == nullptr) {
    return false;
  }
  PangoAttrIterator* iterator = pango_attr_list_get_iterator(attributes);
  const auto* weight =
      reinterpret_cast<const PangoAttrInt*>(pango_attr_iterator_get(iterator, PANGO_ATTR_WEIGHT));
  const bool bold = weight != nullptr && weight->value >= PANGO_WEIGHT_BOLD;
  // Only the iterator is freed here, because the attribute list came from the layout and was not
  // copied.
  pango_attr_iterator_destroy(iterator);
  return bold;
}

// The "&Device" menu of the main window, in a shown form.
class MenuTest : public ToolkitTest {
protected:
  // Builds Connect at index 0, a "-" separator at index 1 and Change Device Address at index 2,
  // then attaches and shows the form. The ASSERT stops the test if the window never maps.
  void SetUp() override {
    ToolkitTest::SetUp();
    // Add takes ownership and returns a reference, so the raw pointers stay valid for as long as
    // the fixture's menu lives.
    device = &menu.Add(std::make_unique<MenuItem>("file_mn", "&Device"));
    connect = &device->Add(std::make_unique<MenuItem>("ConnectMN", "&Connect!"));
    device->Add(std::make_unique<MenuItem>("MenuItem4", "-"));
    changeAddress = &device->Add(
        std::make_unique<MenuItem>("changeDevAddrMN", "Change &Device Address online"));
    menu.AttachTo(*form);
    ASSERT_TRUE(ShowAndWait(form->Window()));
  }

  // Kept as a fixture member so the items that SetUp points to outlive every test body.
  MainMenu menu{"KQVxMenu"};
  MenuItem* device = nullptr;
  MenuItem* connect = nullptr;
  MenuItem* changeAddress = nullptr;
};

// Trace: the activation toggles the mark to true before OnClick, and Click() toggles it back to
// false, so seen is {true, false}. The third activation gives true again, so seen holds 3 entries
// before the disabled Click is tried.
TEST_F(MenuTest, AnAutoCheckItemTogglesItsMarkBeforeItsHandlerRuns) {
  changeAddress->SetAutoCheck(true);
  std::vector<bool> seen;
  changeAddress->OnClick = [&] { seen.push_back(changeAddress->Checked()); };
  gtk_menu_item_activate(GTK_MENU_ITEM(changeAddress->Widget()));  // the user's click
  // A Click from the program toggles the mark too, not only the user's click.
  changeAddress->Click();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  gtk_menu_item_activate(GTK_MENU_ITEM(changeAddress->Widget()));
  ASSERT_TRUE(GTK_IS_CHECK_MENU_ITEM(changeAddress->Widget()));
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(changeAddress->Widget())));
  // Still in its place in the menu, with its caption.
  GList* items =
      gtk_container_get_children(GTK_CONTAINER(gtk_widget_get_parent(changeAddress->Widget())));
  // Index 2 is after Connect and the separator, so turning on auto check must not rebuild the item
  // elsewhere.
  EXPECT_EQ(g_list_index(items, changeAddress->Widget()), 2);
  g_list_free(items);
  EXPECT_STREQ(gtk_label_get_text(LabelOf(*changeAddress)), "Change Device Address online");

  // A mark that the program set stays as it is when the item is clicked.
  connect->SetChecked(true);
  // Connect has no auto check, so activating it leaves the mark that SetChecked set.
  gtk_menu_item_activate(GTK_MENU_ITEM(connect->Widget()));
  EXPECT_TRUE(connect->Checked());
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(connect->Widget())));

  // A disabled item is not clicked.
  changeAddress->SetEnabled(false);
  changeAddress->Click();
  EXPECT_EQ(seen.size(), 3U);
}

// One caption case: the text given to MenuItem, the text its label shows, and the access key's
// keyval, which is GDK_KEY_VoidSymbol where there is none.
struct CaptionCase {
  const char* caption;
  const char* shown;
  guint accessKey;
};

class MenuCaptionTest : public ToolkitTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(MenuCaptionTest, AnAmpersandMarksTheAccessKeyAndEverythingElseIsLiteral) {
  MenuItem item("item", GetParam().caption);
  EXPECT_STREQ(gtk_label_get_text(LabelOf(item)), GetParam().shown);
  EXPECT_EQ(gtk_label_get_mnemonic_keyval(LabelOf(item)), GetParam().accessKey);
}

// Underscores stay literal and add no access key. "&&" shows one "&". Markup-like text shows as
// typed. A lone "&" shows nothing. An invalid byte shows as U+FFFD, whose UTF-8 form is EF BF BD.
INSTANTIATE_TEST_SUITE_P(Captions, MenuCaptionTest,
                         ::testing::Values(CaptionCase{"&Connect!", "Connect!", GDK_KEY_c},
                                           CaptionCase{"QJ0&1", "QJ01", GDK_KEY_1},
                                           CaptionCase{"Open Folder_with_Data",
                                                       "Open Folder_with_Data", GDK_KEY_VoidSymbol},
                                           CaptionCase{"R&&D <b>", "R&D <b>", GDK_KEY_VoidSymbol},
                                           CaptionCase{"&", "", GDK_KEY_VoidSymbol},
                                           CaptionCase{"Bad \xff byte", "Bad \xef\xbf\xbd byte",
                                                       GDK_KEY_VoidSymbol}));

// A "-" caption becomes a separator widget, while "|" stays an ordinary label that can be disabled
// like any item.
TEST_F(MenuTest, SeparatorsDividersAndTheRightEnd) {
  EXPECT_TRUE(GTK_IS_SEPARATOR_MENU_ITEM(device->Items()[1]->Widget()));
  MenuItem& divider = menu.Add(std::make_unique<MenuItem>("MenuItem2", "|"));
  divider.SetEnabled(false);
  EXPECT_STREQ(gtk_label_get_text(LabelOf(divider)), "|");
  EXPECT_FALSE(gtk_widget_get_sensitive(divider.Widget()));
  MenuItem& help = menu.Add(std::make_unique<MenuItem>("prgmn", "&Help"));
  help.SetRightJustified(true);
  EXPECT_TRUE(gtk_menu_item_get_right_justified(GTK_MENU_ITEM(help.Widget())));
  MenuItem& forceExit = help.Add(std::make_unique<MenuItem>("ForceExitMN", "&Force Exit "));
  forceExit.SetVisible(false);
  EXPECT_FALSE(gtk_widget_get_visible(forceExit.Widget()));
}

// The "<i>" in the caption is shown literally, so the bold must come from attributes and not from
// caption markup.
TEST_F(MenuTest, TheDefaultMarkShowsTheCaptionInBold) {
  MenuItem& page = menu.Add(std::make_unique<MenuItem>("mu_mn", "&KQVx <i>"));
  EXPECT_FALSE(ShowsBold(page));
  page.SetDefault(true);
  EXPECT_TRUE(page.Default());
  EXPECT_TRUE(ShowsBold(page));
  EXPECT_STREQ(gtk_label_get_text(LabelOf(page)), "KQVx <i>");
  EXPECT_EQ(gtk_label_get_mnemonic_keyval(LabelOf(page)), GDK_KEY_k);
  // Changing the caption while the default mark is set must keep the bold.
  page.SetCaption("&Main");
  EXPECT_TRUE(ShowsBold(page));
  page.SetDefault(false);
  EXPECT_FALSE(ShowsBold(page));
  EXPECT_STREQ(gtk_label_get_text(LabelOf(page)), "Main");
}

// Both handlers add to one counter: 1 from F1, then 10 from F2, so 11 shows each fired exactly
// once.
TEST_F(MenuTest, AShortcutClicksItsItemWhileTheWindowHasTheFocus) {
  MenuItem& help = *connect;
  help.SetShortcut(GDK_KEY_F1);
  int clicks = 0;
  help.OnClick = [&] { ++clicks; };
  PressKey(Window(), GDK_KEY_F1);
  EXPECT_EQ(clicks, 1);
  // Added to a menu already in the bar, with its shortcut set before.
  auto late = std::make_unique<MenuItem>("late", "Late");
  late->SetShortcut(GDK_KEY_F2);
  // The item is added after AttachTo, with its shortcut already set before it joined the menu.
  MenuItem& added = device->Add(std::move(late));
  added.OnClick = [&] { clicks += 10; };
  app.ProcessMessages();  // the window learns its new keys in the loop
  PressKey(Window(), GDK_KEY_F2);
  EXPECT_EQ(clicks, 11);
}

// While the pointer rests on "&Connect!" its hint replaces the status text;
// afterwards the status bar is empty.
TEST_F(MenuTest, TheSelectedItemsHintShowsInTheStatusBar) {
  StatusBar status("kqvxstb");
  status.SetAutoHint(true);
  status.SetSimpleText("Disconnected...");
  connect->SetHint(" connect to device ");
  gtk_menu_item_select(GTK_MENU_ITEM(connect->Widget()));
  EXPECT_EQ(status.SimpleText(), " connect to device ");
  gtk_menu_item_deselect(GTK_MENU_ITEM(connect->Widget()));
  EXPECT_EQ(status.SimpleText(), "");
}

}  // namespace
}  // namespace kqvx::test

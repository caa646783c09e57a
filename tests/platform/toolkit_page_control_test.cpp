// The page control with tabs of its own: page changes by the program, the move
// off a page that loses its tab, and Ctrl+Tab over the pages that may be shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/edit.h"
#include "platform/gui/label.h"
#include "platform/gui/page_control.h"
#include "toolkit_fixture.h"

namespace kqvx::test {
namespace {

using platform::gui::Edit;
using platform::gui::PageControl;

// The seven pages of the main window, and the pages shown as OnChange saw them.
class PageControlTest : public ToolkitTest {
protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    for (const char* name : {"muTS", "grafTS", "mod1TS", "mod2TS", "mod3TS", "mod4TS", "CommTS"}) {
      pages.AddPage(name, name);
    }
    pages.OnChange = [this] { shown.push_back(pages.ActivePageIndex()); };
    Show(pages, 300, 150);
  }

  int GtkPage() const { return gtk_notebook_get_current_page(GTK_NOTEBOOK(pages.Widget())); }

  PageControl pages{"unitsPC"};
  std::vector<int> shown;
};

TEST_F(PageControlTest, SettingAnotherPageRunsOnChangeBeforeItReturnsAndTheSameOneNothing) {
  EXPECT_FALSE(gtk_notebook_get_show_tabs(GTK_NOTEBOOK(pages.Widget())));
  pages.SetActivePageIndex(6);
  EXPECT_EQ(shown, std::vector<int>{6});
  EXPECT_EQ(GtkPage(), 6);
  pages.SetActivePageIndex(6);
  EXPECT_EQ(shown, std::vector<int>{6});

  // A page without a tab, hidden and disabled, may still be shown by the program.
  pages.SetTabVisible(2, false);
  pages.SetPageEnabled(2, false);
  pages.SetPageVisible(2, false);
  pages.SetActivePageIndex(2);
  EXPECT_EQ(pages.ActivePageIndex(), 2);
  EXPECT_EQ(GtkPage(), 2);
  EXPECT_EQ(pages.PageName(2), "mod1TS");
}

// A label longer than its page paints into the page's own window, which ends
// where the page ends: what reaches beyond is cut off there. The page area is
// the page control's less 10 pixels across and 4 down.
TEST_F(PageControlTest, APageIsSmallerThanThePageControlAndClipsWhatItHolds) {
  platform::gui::Label label("M1Lab", std::string(40, '\n'));
  label.PlaceIn(pages.Page(0), 16, 100);
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(label.Widget()); }));
  GtkAllocation page;
  gtk_widget_get_allocation(pages.Page(0), &page);
  EXPECT_EQ(page.width, 290);
  EXPECT_EQ(page.height, 146);
  GdkWindow* pageWindow = gtk_widget_get_window(pages.Page(0));
  EXPECT_NE(pageWindow, gtk_widget_get_window(pages.Widget()));
  EXPECT_EQ(gtk_widget_get_window(label.Widget()), pageWindow);
  gint width = 0;
  gint height = 0;
  gdk_drawable_get_size(GDK_DRAWABLE(pageWindow), &width, &height);
  EXPECT_EQ(width, page.width);
  EXPECT_EQ(height, page.height);
}

// A link start takes the module pages' tabs in turn while the third is shown.
TEST_F(PageControlTest, APageLosingItsTabMovesToTheNearestAfterItElseBefore) {
  pages.SetActivePageIndex(4);
  shown.clear();
  for (int module = 2; module <= 5; ++module) {
    pages.SetTabVisible(module, false);
  }
  EXPECT_EQ(shown, (std::vector<int>{5, 6}));
  EXPECT_EQ(GtkPage(), 6);

  pages.SetTabVisible(6, false);  // nothing after it: back to the nearest before
  EXPECT_EQ(pages.ActivePageIndex(), 1);
  pages.SetTabVisible(3, true);   // gaining a tab moves nothing
  pages.SetTabVisible(0, false);  // not the page shown
  EXPECT_EQ(shown, (std::vector<int>{5, 6, 1}));
}

TEST_F(PageControlTest, CtrlTabGoesToTheNextPageThatHasATabIsVisibleAndEnabled) {
  pages.SetTabVisible(2, false);
  pages.SetPageVisible(3, false);
  pages.SetPageEnabled(4, false);
  pages.SetFocus();
  PressKey(Window(), GDK_KEY_Tab, GDK_CONTROL_MASK);
  PressKey(Window(), GDK_KEY_Tab, GDK_CONTROL_MASK);
  PressKey(Window(), GDK_KEY_Tab, GDK_CONTROL_MASK);
  PressKey(Window(), GDK_KEY_Tab, GDK_CONTROL_MASK);  // round to the first
  PressKey(Window(), GDK_KEY_ISO_Left_Tab, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
  EXPECT_EQ(shown, (std::vector<int>{1, 5, 6, 0, 6}));
  EXPECT_EQ(GtkPage(), 6);
  // GTK's own page keys stay shut.
  PressKey(Window(), GDK_KEY_Page_Down, GDK_CONTROL_MASK);
  EXPECT_EQ(GtkPage(), 6);
}

TEST_F(PageControlTest, CtrlTabWorksFromAControlOnThePagesOnly) {
  Edit inside("adre", "");
  inside.PlaceIn(pages.Page(0), 0, 0);
  Edit outside("other", "");
  outside.PlaceIn(form->ClientArea(), 10, 170);
  gtk_widget_show(form->Window());
  outside.SetFocus();
  PressKey(Window(), GDK_KEY_Tab, GDK_CONTROL_MASK);
  EXPECT_TRUE(shown.empty());
  inside.SetFocus();
  PressKey(Window(), GDK_KEY_Tab, GDK_CONTROL_MASK);
  EXPECT_EQ(shown, std::vector<int>{1});

  // Tab never stops at the page control itself.
  outside.SetFocus();
  for (int step = 0; step < 4; ++step) {
    PressKey(Window(), GDK_KEY_Tab);
    EXPECT_FALSE(pages.Focused());
  }
}

}  // namespace
}  // namespace kqvx::test

// The window under a person's mouse and keyboard: real pointer and key input
// through the X server, so the toolkit's own handling (menu bar grabs, focus,
// tooltips) is part of each test. One pointer and one focus: these run alone.

#include <gtest/gtest.h>

#include <string>

#include "main_window_fixture.h"
#include "support/widget_on_screen.h"
// Xlib's macros (None, NextRequest) last, after every header they would spoil.
#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include "support/x_test_input.h"

namespace kqvx::test {
namespace {

using platform::gui::MenuItem;

// The toolkit's tooltip window, when one is shown.
bool TooltipShown() {
  GList* toplevels = gtk_window_list_toplevels();
  bool shown = false;
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    auto* window = static_cast<GtkWidget*>(item->data);
    shown = shown || (std::string(gtk_widget_get_name(window)) == "gtk-tooltip" &&
                      gtk_widget_get_mapped(window));
  }
  g_list_free(toplevels);
  return shown;
}

class PointerInputTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ShowWindow();
    ASSERT_TRUE(PumpUntil([&] {
      GdkWindow* window = gtk_widget_get_window(form->Window());
      return window != nullptr && gdk_window_is_viewable(window);
    }));
    // The server maps the window once it has the toolkit's request: only a
    // window it shows can take the focus.
    gdk_display_sync(gdk_display_get_default());
    input.Focus(GDK_WINDOW_XID(gtk_widget_get_window(form->Window())));
    ASSERT_TRUE(
        PumpUntil([&] { return gtk_window_has_toplevel_focus(GTK_WINDOW(form->Window())); }));
  }

  // A click of 40 ms, once the widget is on the screen.
  void Click(GtkWidget* widget) {
    ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(widget) && Drained(); }));
    const ScreenPoint point = CentreOf(widget);
    input.Click(point.x, point.y);
  }
  void Click(const MenuItem& item) { Click(item.Widget()); }

  // Everything the server has sent so far has been handled.
  static bool Drained() { return gtk_events_pending() == FALSE; }

  bool MenuLetGo() const {
    return !GTK_MENU_SHELL(form->KQVxMenu->Widget())->active && NothingGrabbed();
  }

  bool Shows(int page) const { return form->unitsPC->ActivePageIndex() == page; }

  XTestInput input;
};

TEST_F(PointerInputTest, OneClickOnEachKindOfPageItemShowsItsPageAndLeavesNothingGrabbed) {
  for (const auto& [item, page] :
       {std::pair{form->mu_mn, window::piMainUnit}, std::pair{form->graph_mn, window::piGraph},
        std::pair{form->mod1_mn, window::piModule1}}) {
    SCOPED_TRACE(item->Name());
    Click(*item);
    EXPECT_TRUE(PumpUntil([&] { return Shows(page) && Drained(); }));
    EXPECT_TRUE(MenuLetGo());
  }
}

// The click after a page item acts at once: on the main page, the average
// voltage switches the graph to the mean voltage.
TEST_F(PointerInputTest, AfterOneClickOnAPageItemOneClickOnTheAverageVoltageShowsTheVoltageGraph) {
  Click(*form->graph_mn);
  ASSERT_TRUE(PumpUntil([&] { return Shows(window::piGraph); }));
  Click(*form->mu_mn);
  ASSERT_TRUE(PumpUntil([&] { return Shows(window::piMainUnit); }));
  Click(form->L_v0A->Widget());
  EXPECT_TRUE(PumpUntil([&] { return Shows(window::piGraph) && form->L_U0T_max->Visible(); }));
  EXPECT_EQ(form->L_v0A->Tag, 1);
}

// A typed digit reaches the focused field, not the menu bar's access keys
// (QJ0&1 is the first module's item).
TEST_F(PointerInputTest, AfterOneClickOnAPageItemATypedDigitGoesToTheFocusedHexField) {
  Click(*form->graph_mn);
  ASSERT_TRUE(PumpUntil([&] { return Drained(); }));
  form->comm_mnClick();
  form->DevHED->SetFocus();  // selects its text
  input.Type("1");
  EXPECT_TRUE(PumpUntil([&] { return form->DevHED->Text() == "1" && Drained(); }));
  EXPECT_EQ(form->unitsPC->ActivePageIndex(), window::piComm);
}

// Letters go nowhere, and a field left empty shows its value again once
// the focus has moved on (Tab): the paired hexadecimal field keeps its text.
TEST_F(PointerInputTest, ADecimalFieldKeepsItsValueForLettersAndForAnEmptyText) {
  struct Case {
    platform::gui::SpinEdit* spin;
    platform::gui::Edit* hex;
    const char* typed;
  };
  for (const Case& c : {Case{form->funcSPE.get(), form->Edit4.get(), "abc"},
                        Case{form->devSPE.get(), form->DevHED.get(), ""}}) {
    SCOPED_TRACE(c.spin->Name());
    const std::int64_t value = c.spin->Value();
    const std::string shown = std::to_string(value);
    const std::string hex = c.hex->Text();
    Click(c.spin->Widget());
    input.PressChord({XK_Control_L, XK_a});
    input.PressChord({XK_BackSpace});
    input.Type(c.typed);
    input.PressChord({XK_Tab});
    EXPECT_TRUE(PumpUntil([&] { return !c.spin->Focused() && Drained(); }));
    EXPECT_EQ(gtk_entry_get_text(GTK_ENTRY(c.spin->Widget())), shown);
    EXPECT_EQ(c.spin->Value(), value);
    EXPECT_EQ(c.hex->Text(), hex);
  }
}

// What the test does from within the box's own loop: once the box is on the
// screen, it looks for the tooltip, then moves the pointer on the label
// behind the box and, once the toolkit has handled that move, looks again.
struct BoxVisit {
  XTestInput& input;
  ScreenPoint onLabel;
  bool boxShown = false;
  bool tooltipAtOpen = false;
  bool moved = false;
  bool tooltipAfterMove = false;

  static gboolean Step(gpointer data) {
    auto* visit = static_cast<BoxVisit*>(data);
    GtkWidget* box = OpenMessageBox();
    if (box == nullptr || !gtk_widget_get_mapped(box) || gtk_events_pending()) {
      return G_SOURCE_CONTINUE;
    }
    if (!visit->boxShown) {
      visit->boxShown = true;
      visit->tooltipAtOpen = TooltipShown();
      visit->input.MoveTo(visit->onLabel.x + 2, visit->onLabel.y);  // here once it returns
      return G_SOURCE_CONTINUE;
    }
    visit->moved = true;
    visit->tooltipAfterMove = TooltipShown();
    gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_NO);
    return G_SOURCE_REMOVE;
  }
};

TEST_F(PointerInputTest, NoTooltipShowsWhileAMessageBoxIsOpen) {
  // Tooltips at once: the toolkit's decision is made as soon as the events
  // pending are handled. (Each window sets its own pause when it is made.)
  g_object_set(gtk_settings_get_default(), "gtk-tooltip-timeout", 0, "gtk-tooltip-browse-timeout",
               0, nullptr);
  form->mu_mnClick();
  GtkWidget* label = form->L_v01->Widget();
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(label) && Drained(); }));
  BoxVisit visit{input, CentreOf(label)};
  input.MoveTo(visit.onLabel.x, visit.onLabel.y);
  ASSERT_TRUE(PumpUntil([] { return TooltipShown(); }));

  const BoxWatchdog watchdog;
  const guint step = g_timeout_add(10, &BoxVisit::Step, &visit);
  app.MessageBox("Do you want to close?", "KQVx Logger", platform::gui::BoxKind::Question,
                 platform::gui::BoxButtons::YesNo);
  if (!visit.moved) {
    g_source_remove(step);
  }
  EXPECT_TRUE(visit.boxShown);
  EXPECT_FALSE(visit.tooltipAtOpen);
  EXPECT_TRUE(visit.moved);
  EXPECT_FALSE(visit.tooltipAfterMove);
}

}  // namespace
}  // namespace kqvx::test

// Closing the window, the end of the session and the Help menu's items.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "platform/gui/keyboard_state.h"
#include "shell/help_about.h"
#include "support/gui_input.h"
// Xlib's macros after the test framework's names.
#include <X11/XKBlib.h>
#include <gdk/gdkx.h>

namespace kqvx::test {
namespace {

// What a message box showed, once something answered it.
struct SeenBox {
  std::string caption;
  std::string text;
};

// Answers the next message box with `response` as soon as it is open, after
// running `whileOpen`; `seen` gets the box's caption and text.
void AnswerNextBox(gint response, std::function<void()> whileOpen = {}, SeenBox* seen = nullptr) {
  // The callback's state lives on the heap because the timeout outlives this call; it is freed
  // only once a box has been answered.
  struct Answer {
    gint response;
    std::function<void()> whileOpen;
    SeenBox* seen;
  };
  // Every 5 ms the main loop looks for an open message box. A modal box runs a loop of its own, so
  // the timeout fires while that box waits for its answer.
  g_timeout_add(
      5,
      [](gpointer data) -> gboolean {
        GtkWidget* box = OpenMessageBox();
        if (box == nullptr) {
          // No box yet, so the timeout keeps polling.
          return G_SOURCE_CONTINUE;
        }
        auto* answer = static_cast<Answer*>(data);
        if (answer->whileOpen) {
          // whileOpen runs while the box is still up, so its calls reach the window with the
          // question pending.
          answer->whileOpen();
        }
        if (answer->seen != nullptr) {
          answer->seen->caption = gtk_window_get_title(GTK_WINDOW(box));
          gchar* text = nullptr;
          // g_object_get hands back a copy of the text, which is freed once it has been copied
          // into `seen`.
          g_object_get(box, "text", &text, nullptr);
          answer->seen->text = text;
          g_free(text);
        }
        // The response closes the box and lets the call that opened it return.
        gtk_dialog_response(GTK_DIALOG(box), answer->response);
        delete answer;
        return G_SOURCE_REMOVE;
      },
      new Answer{response, std::move(whileOpen), seen});
}

class LifeCycleTest : public MainWindowFixture {};

TEST_F(LifeCycleTest, ClosesWithoutAQuestionWhileNotConnected) {
  ShowWindow();
  // With no link, closing is allowed without asking.
  EXPECT_TRUE(form->FormCloseQuery());
}

TEST_F(LifeCycleTest, NoKeepsTheLinkAndYesDisconnectsWithinTheWait) {
  ShowWindow();
  // Marks the window as connected, so closing asks first.
  Event(shell::evConnected);
  bool secondAllowed = true;
  AnswerNextBox(GTK_RESPONSE_NO, [&] { secondAllowed = form->FormCloseQuery(); });
  // Answering No refuses the close, and the disabled Connect item shows the link was kept.
  EXPECT_FALSE(form->FormCloseQuery());
  EXPECT_FALSE(secondAllowed);  // a second close request while the question is open
  EXPECT_FALSE(form->ConnectMN->Enabled());

  // A fake running link: the disconnect request must end it inside the 800 ms.
  struct IdleThread : link::PollingThread {
    // Each override does nothing or returns a neutral value. LinkTransport throws, so any use of
    // the transport during the disconnect fails the test.
    std::string_view LinkName() const override { return "TCP"; }
    void PrepareLink() override {}
    int OpenConnection() override { return 0; }
    std::string ConnectionLine() const override { return ""; }
    void DropStrayInput() override {}
    int ConnectionError() const override { return 0; }
    void ReleaseConnection() override {}
    bool LoopsAfterFailedConnection() const override { return false; }
    link::Transport& LinkTransport() override { throw std::logic_error("no transport"); }
    std::uint8_t RequestDevice() const override { return 1; }
    std::string LinkFolderName() const override { return ""; }
  };
  // Installs the fake as the running TCP thread, which the disconnect must finish and release.
  form->TcpThread = std::make_shared<IdleThread>();
  AnswerNextBox(GTK_RESPONSE_YES);
  EXPECT_TRUE(form->FormCloseQuery());
  EXPECT_TRUE(form->ConnectMN->Enabled());
  // After Yes, the thread is released and Connect is enabled again.
  EXPECT_EQ(form->TcpThread, nullptr);
  EXPECT_EQ(form->Caption(), "Disconnected...");
}

TEST_F(LifeCycleTest, FormCloseShowsTheHandOverResultAndDropsTheHandle) {
  ShowWindow();
  // With SavePeriodS at -1, the hand-over of measurement data reports -2 in the status bar.
  shell::Settings.SavePeriodS = -1;
  form->FormClose();
  EXPECT_EQ(form->kqvxstb->SimpleText(), " Writing data to measurement file -2");
  // Closing resets the stored window handle to 0.
  EXPECT_EQ(shell::FormHandle.load(), 0u);
}

TEST_F(LifeCycleTest, SessionEndHandsOverAndDisconnects) {
  ShowWindow();
  shell::Settings.SavePeriodS = -1;
  // The end-of-session query only hands over the data; the end itself disconnects and sets the
  // caption.
  form->VlastnostiAplikacieQueryEndSession();
  EXPECT_EQ(form->kqvxstb->SimpleText(), " Writing data to measurement file, result:-2");
  form->VlastnostiAplikacieEndSession();
  EXPECT_EQ(form->Caption(), "End Session.......");
}

TEST_F(LifeCycleTest, TheHelpMenuShowsTheDataFolderInItsHint) {
  ShowWindow();
  form->prgmn->Click();
  // Opening the Help menu refreshes this hint with the data folder.
  EXPECT_EQ(form->openfolderMN->Hint(), "Open: " + shell::DataFolder());
  EXPECT_FALSE(form->ForceExitMN->Visible());  // no modifier is held
}

// Modifiers held on the keyboard while it lives, as the server reports them
// (locked: no other test runs beside this program's).
class HeldModifiers {
public:
  // Locks the modifiers in `mask` on; the destructor locks the same ones off again.
  explicit HeldModifiers(unsigned mask) : mask_(mask) { Lock(mask_); }
  HeldModifiers(const HeldModifiers&) = delete;
  HeldModifiers& operator=(const HeldModifiers&) = delete;
  ~HeldModifiers() { Lock(0); }

private:
  void Lock(unsigned values) const {
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    // Only the bits in mask_ are affected, and each takes its value from `values`. Lock(0)
    // therefore releases all of them, and a mask of 0 changes nothing.
    XkbLockModifiers(display, XkbUseCoreKbd, mask_, values);
    // XSync makes the server apply the lock before the menu reads the keyboard state.
    XSync(display, False);
  }

  unsigned mask_;
};

TEST_F(LifeCycleTest, ForceExitShowsWhileCtrlOrShiftIsHeldAsTheMenuOpens) {
  ShowWindow();
  const struct {
    unsigned held;
    bool shown;
  } cases[] = {{ControlMask, true}, {ShiftMask, true}, {Mod1Mask, false}, {0, false}};
  for (const auto& c : cases) {
    // The modifiers are released at the end of each pass, so one case does not carry into the
    // next.
    HeldModifiers held(c.held);
    form->prgmn->Click();
    EXPECT_EQ(form->ForceExitMN->Visible(), c.shown) << "modifiers " << c.held;
  }
}

TEST_F(LifeCycleTest, HelpAboutAndF1OpenTheirBoxes) {
  ShowWindow();
  SeenBox about;
  AnswerNextBox(GTK_RESPONSE_OK, {}, &about);
  form->aboutmni1->Click();
  EXPECT_EQ(about.caption, "Information");
  EXPECT_EQ(about.text, shell::AboutText());

  // Three ways to open the help box: the menu item, a key-up of 112, and the same key-up with
  // Shift and Ctrl.
  for (const std::function<void()>& open : std::vector<std::function<void()>>{
           [&] { form->helpmni->Click(); }, [&] { form->FormKeyUp(112, 0); },
           [&] { form->FormKeyUp(112, platform::gui::ssShift | platform::gui::ssCtrl); }}) {
    SeenBox help;
    AnswerNextBox(GTK_RESPONSE_OK, {}, &help);
    open();
    EXPECT_EQ(help.caption, "Information");
    // The box text must contain HelpText, not equal it.
    EXPECT_NE(help.text.find(shell::HelpText), std::string::npos);
    // Showing the box leaves the application title unchanged.
    EXPECT_EQ(app.Title(), "Wenk KQVx Energy Logger");
  }
}

// The tooltip window that GTK shows, when one is shown.
bool TooltipShown() {
  GList* toplevels = gtk_window_list_toplevels();
  bool shown = false;
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    auto* widget = static_cast<GtkWidget*>(item->data);
    const gchar* name = gtk_widget_get_name(widget);
    // A window counts only if it is a toplevel named "gtk-tooltip" and is visible.
    shown = shown || (std::string(name) == "gtk-tooltip" && gtk_widget_get_visible(widget));
  }
  // Only the list is freed; the windows in it stay with GTK.
  g_list_free(toplevels);
  return shown;
}

TEST_F(LifeCycleTest, F1WithCtrlOrShiftOpensTheHelpAndNoTooltip) {
  ShowWindow();
  ASSERT_TRUE(ShowAndWait(form->Window()));
  for (const guint modifier : {GDK_CONTROL_MASK, GDK_SHIFT_MASK}) {
    // Before each key, focus goes to the address field, which has a hint a tooltip could show.
    form->adre->SetFocus();
    // Press and release are sent separately, so the tooltip is checked after the press, while the
    // box is open, and after it closes.
    SendKey(form->Window(), GDK_KEY_PRESS, GDK_KEY_F1, modifier);
    EXPECT_FALSE(TooltipShown()) << "modifier " << modifier;
    SeenBox help;
    AnswerNextBox(
        GTK_RESPONSE_OK, [&] { EXPECT_FALSE(TooltipShown()); }, &help);
    SendKey(form->Window(), GDK_KEY_RELEASE, GDK_KEY_F1, modifier);
    EXPECT_EQ(help.caption, "Information");
    EXPECT_FALSE(TooltipShown()) << "modifier " << modifier;
  }
}

// The meter of our own making, 48 pixels square, on the window and on its boxes.
int IconWidth(GtkWidget* window) {
  guchar* data = nullptr;
  gint length = 0;
  // Reads one CARDINAL at offset 0 of _NET_WM_ICON, where the first icon's width is stored.
  const gboolean found = gdk_property_get(
      gtk_widget_get_window(window), gdk_atom_intern("_NET_WM_ICON", FALSE),
      gdk_atom_intern("CARDINAL", FALSE), 0, 1, FALSE, nullptr, nullptr, &length, &data);
  // GDK hands 32-bit properties over as longs.
  const int width = found && length > 0 ? static_cast<int>(*reinterpret_cast<long*>(data)) : 0;
  g_free(data);
  return width;
}

TEST_F(LifeCycleTest, TheWindowAndItsBoxesCarryTheMeterIcon) {
  ShowWindow();
  ASSERT_TRUE(ShowAndWait(form->Window()));
  EXPECT_EQ(IconWidth(form->Window()), 48);
  int boxIcon = 0;
  // The box's icon is read while the box is open.
  AnswerNextBox(GTK_RESPONSE_OK, [&] { boxIcon = IconWidth(OpenMessageBox()); });
  form->aboutmni1->Click();
  EXPECT_EQ(boxIcon, 48);
}

TEST_F(LifeCycleTest, ForceExitEndsTheProcessAtOnceWithStatusOne) {
  // The threadsafe style re-runs the test binary for the death test, so the child does not start
  // from a forked copy of the running GTK process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ShowWindow();
  // Force Exit ends the process at once with status 1.
  EXPECT_EXIT(form->ForceExitMN->Click(), ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace kqvx::test

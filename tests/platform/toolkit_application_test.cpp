// The application's title on the X window, the window's key preview, the
// message box's keyboard answers and the error box for a handler's exception.

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gui/button.h"
#include "platform/gui/edit.h"
#include "platform/gui/keyboard_state.h"
#include "toolkit_fixture.h"

// Xlib's macros (None, Bool) would clash with the test framework's names.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace kqvx::test {
namespace {

using platform::gui::BoxButtons;
using platform::gui::BoxKind;
using platform::gui::BoxResult;
using platform::gui::Button;
using platform::gui::Edit;

// A text property of the window as the X server holds it.
std::string WindowProperty(GtkWidget* window, const char* name) {
  Display* display = gdk_x11_get_default_xdisplay();
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  // Asks for up to 1024 32-bit units of the named property, of any type, without deleting it. For
  // the 8-bit text properties read here, count is the byte count.
  XGetWindowProperty(display, GDK_WINDOW_XID(gtk_widget_get_window(window)),
                     XInternAtom(display, name, False), 0, 1024, False, AnyPropertyType, &type,
                     &format, &count, &after, &value);
  // An absent property leaves value null and count zero, which gives an empty string. The length
  // comes from count rather than from a terminating byte.
  std::string text(value != nullptr ? reinterpret_cast<const char*>(value) : "", count);
  XFree(value);
  return text;
}

using ApplicationToolkitTest = ToolkitTest;

TEST_F(ApplicationToolkitTest, TheTitleIsTheMainWindowsIconNameApartFromItsCaption) {
  // The title is set before the form is shown, so this checks that it is carried onto the X window
  // once the window is created.
  app.SetTitle("KQVx Logger");  // before the window exists on the server
  form->SetCaption("Wenk KQVx Energy Logger");
  ASSERT_TRUE(ShowAndWait(Window()));
  EXPECT_EQ(WindowProperty(Window(), "WM_ICON_NAME"), "KQVx Logger");
  // WM_NAME follows the caption and WM_ICON_NAME follows the title, so the two properties hold
  // different texts.
  EXPECT_EQ(WindowProperty(Window(), "WM_NAME"), "Wenk KQVx Energy Logger");

  // Leading and trailing spaces must survive unchanged in both properties.
  app.SetTitle(" KQVx Modbus TCP communication logger ");
  form->SetCaption("Disconnected...");  // a new caption leaves the title alone
  EXPECT_EQ(WindowProperty(Window(), "WM_ICON_NAME"), " KQVx Modbus TCP communication logger ");
  // The title goes to the _NET_WM_ICON_NAME property as well as the WM_ICON_NAME one.
  EXPECT_EQ(WindowProperty(Window(), "_NET_WM_ICON_NAME"),
            " KQVx Modbus TCP communication logger ");
  // A byte that is not valid text is replaced before it reaches the server, while Title() still
  // returns the bytes exactly as they were set.
  app.SetTitle("lost \xff");
  EXPECT_EQ(WindowProperty(Window(), "_NET_WM_ICON_NAME"), "lost \xef\xbf\xbd");
  EXPECT_EQ(app.Title(), "lost \xff");
}

TEST_F(ApplicationToolkitTest, HintTextAndHintPause) {
  app.SetHint(" KQVx Modbus TCP communication logger ");
  app.SetHintPause(200);
  EXPECT_EQ(app.Hint(), " KQVx Modbus TCP communication logger ");
  gint timeout = 0;
  // The hint pause shows up as the default GTK settings' tooltip timeout, and HintPause reads back
  // the same 200.
  g_object_get(gtk_settings_get_default(), "gtk-tooltip-timeout", &timeout, nullptr);
  EXPECT_EQ(timeout, 200);
  EXPECT_EQ(app.HintPause(), 200U);
}

// Key preview: the window sees every released key before the control with
// the focus, as a key code of its own.
TEST_F(ApplicationToolkitTest, TheWindowSeesEachReleasedKeyBeforeTheFocusedControl) {
  Edit edit("adre", "");
  Show(edit);
  edit.SetFocus();
  std::vector<std::string> seen;
  // Every handler call is logged as a string, so the order of window and edit calls can be
  // compared in one vector.
  form->OnKeyUp = [&](unsigned key, unsigned shift) {
    seen.push_back("window " + std::to_string(key) + "/" + std::to_string(shift));
  };
  // The edit's release handler only records that it saw the key. It returns FALSE so it does not
  // stop the event.
  g_signal_connect(edit.Widget(), "key-release-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventKey*, gpointer data) -> gboolean {
                     static_cast<std::vector<std::string>*>(data)->push_back("edit");
                     return FALSE;
                   }),
                   &seen);
  // All events are sent to the window, not the edit. The window must run OnKeyUp and then pass the
  // key to the focused edit.
  SendKey(Window(), GDK_KEY_RELEASE, GDK_KEY_F1);
  SendKey(Window(), GDK_KEY_RELEASE, GDK_KEY_F1, GDK_SHIFT_MASK);
  SendKey(Window(), GDK_KEY_RELEASE, GDK_KEY_F12, GDK_CONTROL_MASK | GDK_MOD1_MASK);
  SendKey(Window(), GDK_KEY_RELEASE, GDK_KEY_a);
  SendKey(Window(), GDK_KEY_RELEASE, GDK_KEY_exclam, GDK_SHIFT_MASK);  // Shift+1
  using platform::gui::ssAlt;
  using platform::gui::ssCtrl;
  using platform::gui::ssShift;
  const auto window = [](unsigned key, unsigned shift) {
    return "window " + std::to_string(key) + "/" + std::to_string(shift);
  };
  // F1 arrives as 112 and F12 as 123 (112 plus 11). A typed 'a' comes as 'A', and Shift+exclam
  // comes as '1' with ssShift. The masks map to ss flags, with Mod1 as ssAlt.
  EXPECT_EQ(seen, (std::vector<std::string>{window(112, 0), "edit", window(112, ssShift), "edit",
                                            window(123, ssCtrl | ssAlt), "edit", window('A', 0),
                                            "edit", window('1', ssShift), "edit"}));
}

// Answers the open box with a key, as the user would.
struct KeyAnswer {
  // These are the keyval and modifier mask sent with both the press and the release.
  guint key;
  guint state;
  guint source = 0;  // 0 once answered
};

// This is a repeating GLib timeout. It returns G_SOURCE_CONTINUE until the box exists and is
// mapped, since keys sent earlier would be lost. It then answers once and removes itself.
gboolean PressWhenOpen(gpointer data) {
  GtkWidget* box = OpenMessageBox();
  if (box == nullptr || !gtk_widget_get_mapped(box)) {
    return G_SOURCE_CONTINUE;
  }
  auto* answer = static_cast<KeyAnswer*>(data);
  // The source is cleared here so the test can tell afterwards that the answer was sent by this
  // callback.
  answer->source = 0;
  SendKey(box, GDK_KEY_PRESS, answer->key, answer->state);
  SendKey(box, GDK_KEY_RELEASE, answer->key, answer->state);
  return G_SOURCE_REMOVE;
}

struct BoxKeyCase {
  const char* what;
  KeyAnswer key;
  BoxResult expected;
};

// gtest uses PrintTo to describe a parameter in its output, so each case prints only its name.
void PrintTo(const BoxKeyCase& c, std::ostream* out) { *out << c.what; }

class MessageBoxKeyTest : public ToolkitTest, public ::testing::WithParamInterface<BoxKeyCase> {};

TEST_P(MessageBoxKeyTest, TheCloseQuestionAnswersByKeyboardAsUsersExpect) {
  const BoxWatchdog watchdog;
  KeyAnswer key = GetParam().key;
  // The timer is armed before MessageBox, because MessageBox does not return until it is answered.
  // The 5 ms callback therefore fires while the box is waiting.
  key.source = g_timeout_add(5, &PressWhenOpen, &key);
  EXPECT_EQ(
      app.MessageBox("Do you want to close?", "KQVx Logger", BoxKind::Question, BoxButtons::YesNo),
      GetParam().expected);
  // A zero source shows that the box was closed by the key this callback sent.
  EXPECT_EQ(key.source, 0U);
}

INSTANTIATE_TEST_SUITE_P(Keys, MessageBoxKeyTest,
                         ::testing::Values(BoxKeyCase{"Enter", {GDK_KEY_Return, 0}, BoxResult::Yes},
                                           BoxKeyCase{"Escape", {GDK_KEY_Escape, 0}, BoxResult::No},
                                           BoxKeyCase{"Y", {GDK_KEY_y, 0}, BoxResult::Yes},
                                           BoxKeyCase{"N", {GDK_KEY_n, 0}, BoxResult::No},
                                           BoxKeyCase{
                                               "AltN", {GDK_KEY_n, GDK_MOD1_MASK}, BoxResult::No}),
                         [](const auto& param) { return std::string(param.param.what); });

// What an error box showed.
struct SeenError {
  // The type starts as GTK_MESSAGE_OTHER, so a box that was never seen cannot pass the error-type
  // check.
  std::string text;
  GtkMessageType type = GTK_MESSAGE_OTHER;
  guint source = 0;  // 0 once closed
};

// Unlike PressWhenOpen, this does not wait for the box to be mapped. Reading properties and
// calling gtk_dialog_response need no keyboard focus.
gboolean NoteAndCloseWhenOpen(gpointer data) {
  GtkWidget* box = OpenMessageBox();
  if (box == nullptr) {
    return G_SOURCE_CONTINUE;
  }
  auto* seen = static_cast<SeenError*>(data);
  seen->source = 0;
  gchar* text = nullptr;
  // g_object_get gives a newly allocated copy of the text, which must be freed with g_free. The
  // message type is written straight into the struct.
  g_object_get(box, "text", &text, "message-type", &seen->type, nullptr);
  seen->text = text;
  g_free(text);
  // The box is answered with OK. gtk_button_clicked below returns only after this.
  gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  return G_SOURCE_REMOVE;
}

TEST_F(ApplicationToolkitTest, AnExceptionFromAHandlerShowsAnErrorBoxAndTheProgramGoesOn) {
  Button send("sendcmdb", "Se&nd");
  int clicks = 0;
  send.OnClick = [&] {
    // Only the first click throws. The second click shows that the handler is still called after
    // an exception.
    if (++clicks == 1) {
      throw std::runtime_error("Access violation");
    }
  };
  Show(send);
  const BoxWatchdog watchdog;
  SeenError seen;
  seen.source = g_timeout_add(5, &NoteAndCloseWhenOpen, &seen);
  // The error box opens and is closed before gtk_button_clicked returns, so the checks can follow
  // at once.
  gtk_button_clicked(GTK_BUTTON(send.Widget()));
  EXPECT_EQ(seen.source, 0U);
  EXPECT_EQ(seen.text, "Access violation");
  EXPECT_EQ(seen.type, GTK_MESSAGE_ERROR);
  gtk_button_clicked(GTK_BUTTON(send.Widget()));
  EXPECT_EQ(clicks, 2);
}

TEST_F(ApplicationToolkitTest, TheShiftStateReadsTheKeyboardAsItIsNow) {
  // Nothing is held on the test's display.
  EXPECT_EQ(platform::gui::CurrentShiftState(), 0U);
  // The mouse button bit is dropped, leaving only the Shift, Ctrl and Alt flags.
  EXPECT_EQ(platform::gui::ShiftStateOf(GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK |
                                        GDK_BUTTON1_MASK),
            platform::gui::ssShift | platform::gui::ssCtrl | platform::gui::ssAlt);
}

}  // namespace
}  // namespace kqvx::test

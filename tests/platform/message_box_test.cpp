#include <gmock/gmock.h>
#include <gtest/gtest.h>
// Xlib's macros after the test framework's names.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/gui_application.h"
#include "support/wait_until_queued.h"

namespace kqvx::test {
namespace {

using platform::gui::BoxButtons;
using platform::gui::BoxKind;
using platform::gui::BoxResult;
using platform::gui::Message;

// What the box showed when it was answered.
struct SeenBox {
  std::string title;
  std::string text;
  GtkMessageType type = GTK_MESSAGE_OTHER;
};

// Answers the box once it is open, as the user would, and notes what it showed.
struct Answer {
  gint response;
  SeenBox seen;
};

gboolean AnswerWhenOpen(gpointer data) {
  GtkWidget* box = OpenMessageBox();
  if (box == nullptr) {
    return G_SOURCE_CONTINUE;
  }
  auto* answer = static_cast<Answer*>(data);
  answer->seen.title = gtk_window_get_title(GTK_WINDOW(box));
  gchar* text = nullptr;
  g_object_get(box, "text", &text, "message-type", &answer->seen.type, nullptr);
  answer->seen.text = text;
  g_free(text);
  gtk_dialog_response(GTK_DIALOG(box), answer->response);
  return G_SOURCE_REMOVE;
}

struct BoxCase {
  BoxKind kind;
  GtkMessageType type;
  BoxButtons buttons;
  gint response;
  BoxResult expected;
};

void PrintTo(const BoxCase& c, std::ostream* out) {
  *out << "kind " << static_cast<int>(c.kind) << ", response " << c.response;
}

class MessageBoxTest : public GuiApplication, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxTest, ShowsCaptionTextAndKindAndReturnsTheAnswer) {
  Answer answer{GetParam().response, {}};
  g_idle_add(&AnswerWhenOpen, &answer);
  const BoxResult result =
      app.MessageBox("Do you want to close?", "KQVx Logger", GetParam().kind, GetParam().buttons);
  EXPECT_EQ(result, GetParam().expected);
  EXPECT_EQ(answer.seen.title, "KQVx Logger");
  EXPECT_EQ(answer.seen.text, "Do you want to close?");
  EXPECT_EQ(answer.seen.type, GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBoxTest,
    ::testing::Values(
        BoxCase{BoxKind::Information, GTK_MESSAGE_INFO, BoxButtons::Ok, GTK_RESPONSE_OK,
                BoxResult::Ok},
        BoxCase{BoxKind::Error, GTK_MESSAGE_ERROR, BoxButtons::Ok, GTK_RESPONSE_DELETE_EVENT,
                BoxResult::Ok},
        BoxCase{BoxKind::Question, GTK_MESSAGE_QUESTION, BoxButtons::YesNo, GTK_RESPONSE_YES,
                BoxResult::Yes},
        BoxCase{BoxKind::Warning, GTK_MESSAGE_WARNING, BoxButtons::YesNo, GTK_RESPONSE_NO,
                BoxResult::No},
        // Closed without an answer: not a yes.
        BoxCase{BoxKind::Question, GTK_MESSAGE_QUESTION, BoxButtons::YesNo,
                GTK_RESPONSE_DELETE_EVENT, BoxResult::No}));

// Another client destroys the box's X window once it shows, as a tool like
// `xdotool windowclose` does.
gboolean DestroyFromOutsideWhenShown(gpointer) {
  GtkWidget* box = OpenMessageBox();
  if (box == nullptr || !gtk_widget_get_mapped(box)) {
    return G_SOURCE_CONTINUE;
  }
  Display* other = XOpenDisplay(nullptr);
  XDestroyWindow(other, GDK_WINDOW_XID(gtk_widget_get_window(box)));
  XCloseDisplay(other);
  return G_SOURCE_REMOVE;
}

void FailOnMessage(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer) {
  ADD_FAILURE() << domain << ": " << message;
}

// The toolkit then destroys the box itself: it is no answer, the box is not
// used after that, and the program goes on.
TEST_F(GuiApplication, ABoxDestroyedFromOutsideAnswersNo) {
  const guint criticals = g_log_set_handler("Gtk", G_LOG_LEVEL_CRITICAL, &FailOnMessage, nullptr);
  g_timeout_add(10, &DestroyFromOutsideWhenShown, nullptr);
  EXPECT_EQ(app.MessageBox("Do you want to close?", "", BoxKind::Question, BoxButtons::YesNo),
            BoxResult::No);
  g_log_remove_handler("Gtk", criticals);
  Answer answer{GTK_RESPONSE_YES, {}};
  g_idle_add(&AnswerWhenOpen, &answer);
  EXPECT_EQ(app.MessageBox("Do you want to close?", "", BoxKind::Question, BoxButtons::YesNo),
            BoxResult::Yes);
}

// Start-up: requests posted before the loop wait while a box is open and
// arrive, in order, once the loop runs and the window is shown.
TEST_F(GuiApplication, PostedMessagesWaitDuringABoxBeforeRun) {
  ProbeForm form;
  app.SetMainWindow(form.Window());
  std::vector<std::uint32_t> received;
  form.onMessage = [&](const Message& message) {
    EXPECT_TRUE(gtk_widget_get_visible(form.Window()));
    received.push_back(message.msg);
    if (received.size() == 2) {
      form.Close();
    }
  };
  app.Post(form.Handle(), 81, 0, 0);
  app.Post(form.Handle(), 91, 0, 0);

  Answer answer{GTK_RESPONSE_OK, {}};
  g_idle_add(&AnswerWhenOpen, &answer);
  app.MessageBox("help", "", BoxKind::Information, BoxButtons::Ok);
  EXPECT_TRUE(received.empty());

  RunBounded();
  EXPECT_EQ(received, (std::vector<std::uint32_t>{81, 91}));
}

// Inside the loop a box does not stop the messages: here the box is answered
// by a message that arrives while it is open.
TEST_F(GuiApplication, PostedMessagesArriveWhileABoxIsOpenInsideRun) {
  ProbeForm form;
  app.SetMainWindow(form.Window());
  BoxResult result = BoxResult::Ok;
  form.onMessage = [&](const Message& message) {
    if (message.msg == 1) {
      app.Post(form.Handle(), 2, 0, 0);
      result = app.MessageBox("Do you want to close?", "", BoxKind::Question, BoxButtons::YesNo);
      form.Close();
    } else {
      gtk_dialog_response(GTK_DIALOG(OpenMessageBox()), GTK_RESPONSE_YES);
    }
  };
  app.Post(form.Handle(), 1, 0, 0);
  RunBounded();
  EXPECT_EQ(result, BoxResult::Yes);
}

// Nor for what was queued before the handler that opened the box ran: here a
// worker's synchronous call, as when the log writer's error box opens while the
// polling thread's log line waits behind it.
TEST_F(GuiApplication, CallsQueuedBehindTheHandlerOfABoxRunWhileItIsOpen) {
  ProbeForm form;
  app.SetMainWindow(form.Window());
  BoxResult result = BoxResult::Ok;
  form.onMessage = [&](const Message&) {
    result = app.MessageBox("Do you want to close?", "", BoxKind::Question, BoxButtons::YesNo);
    form.Close();
  };
  app.Post(form.Handle(), 1, 0, 0);
  std::thread worker([&] {
    app.Synchronize([] {
      if (GtkWidget* box = OpenMessageBox()) {
        gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_YES);
      }
    });
  });
  ASSERT_TRUE(WaitUntilQueued(app, 2));
  RunBounded();
  worker.join();
  EXPECT_EQ(result, BoxResult::Yes);
}

}  // namespace
}  // namespace kqvx::test

/*
 * Tests the GUI form through the `GuiApplication` fixture: each test builds a `ProbeForm`, makes
 * its window the main window, posts a message to it and runs the loop, so the checks in
 * `onMessage` run inside the loop after the form is shown. Closing goes through `OnCloseQuery`
 * first, and `OnClose` runs only if the query agrees. Closing the main form ends the run, while
 * closing any other form leaves the application running.
 */
#include "platform/gui/form.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/gui_application.h"

namespace kqvx::test {
namespace {

using platform::gui::Message;

// As when the user clicks the close button of the title bar.
void SendDeleteEvent(GtkWidget* window) {
  GdkEvent* event = gdk_event_new(GDK_DELETE);
  // `gdk_event_free` drops a reference to the event's window, so one is taken here to keep the
  // window's own count balanced.
  event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  event->any.send_event = TRUE;
  // Dispatches at once through GTK's own handling, so the form's delete handler has run before
  // this returns.
  gtk_main_do_event(event);
  gdk_event_free(event);
}

using FormTest = GuiApplication;

TEST_F(FormTest, TheMainFormShowsWithFixedSizeAndClosingItEndsRun) {
  ProbeForm form;
  form.SetCaption("Wenk KQVx Energy Logger");
  form.SetClientSize(733, 186);
  app.SetMainWindow(form.Window());
  int closeQueries = 0;
  bool closed = false;
  // The first query returns false (1 > 1 fails) and the second returns true, so only the second
  // `Close` goes through and `closeQueries` ends at 2.
  form.OnCloseQuery = [&] { return ++closeQueries > 1; };
  form.OnClose = [&] { closed = true; };
  // The checks run here rather than before `RunBounded`, because the main window is visible only
  // once the loop runs.
  form.onMessage = [&](const Message&) {
    GtkWidget* window = form.Window();
    EXPECT_TRUE(gtk_widget_get_visible(window));
    EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(window)));
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(window)), "Wenk KQVx Energy Logger");
    EXPECT_EQ(form.Caption(), "Wenk KQVx Energy Logger");
    GtkAllocation client;
    gtk_widget_get_allocation(form.ClientArea(), &client);
    EXPECT_EQ(client.width, 733);
    EXPECT_EQ(client.height, 186);
    GdkWMDecoration decorations{};
    ASSERT_TRUE(gdk_window_get_decorations(gtk_widget_get_window(window), &decorations));
    EXPECT_FALSE(decorations & GDK_DECOR_MAXIMIZE);
    EXPECT_TRUE(decorations & GDK_DECOR_MINIMIZE);

    EXPECT_FALSE(form.Close());  // the close query says no
    EXPECT_FALSE(closed);
    EXPECT_FALSE(app.ShuttingDown());
    // The query now agrees, and this is the main form, so the run ends.
    EXPECT_TRUE(form.Close());
  };
  // The handler ignores the message's number and parameters; the post only gets control into the
  // running loop.
  app.Post(form.Handle(), 1, 0, 0);
  RunBounded();

  EXPECT_EQ(closeQueries, 2);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(app.ShuttingDown());
  // After closing, the window is hidden and can still be queried.
  EXPECT_FALSE(gtk_widget_get_visible(form.Window()));
}

// Showing the main window shows what it holds, less the controls that are to stay hidden.
TEST_F(FormTest, RunShowsTheMainFormWithoutItsHiddenControls) {
  ProbeForm form;
  app.SetMainWindow(form.Window());
  GtkWidget* shown = gtk_label_new("shown");
  GtkWidget* hidden = gtk_label_new("hidden");
  // Only `shown` is marked visible. `hidden` never is, so showing the form must map the one and
  // leave the other invisible.
  gtk_widget_show(shown);
  gtk_fixed_put(GTK_FIXED(form.ClientArea()), shown, 0, 0);
  gtk_fixed_put(GTK_FIXED(form.ClientArea()), hidden, 0, 20);
  form.onMessage = [&](const Message&) {
    EXPECT_TRUE(gtk_widget_get_mapped(shown));
    EXPECT_FALSE(gtk_widget_get_visible(hidden));
    form.Close();
  };
  app.Post(form.Handle(), 1, 0, 0);
  RunBounded();
}

TEST_F(FormTest, TheUserClosingTheWindowAsksTheCloseQuery) {
  ProbeForm form;
  app.SetMainWindow(form.Window());
  bool asked = false;
  form.OnCloseQuery = [&] {
    asked = true;
    return true;
  };
  // The delete event is sent from inside the loop, so the close query it triggers can end the run.
  form.onMessage = [&](const Message&) { SendDeleteEvent(form.Window()); };
  app.Post(form.Handle(), 1, 0, 0);
  RunBounded();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(app.ShuttingDown());
}

TEST_F(FormTest, ClosingAnotherFormLeavesTheApplicationRunning) {
  ProbeForm mainForm;
  ProbeForm other;
  app.SetMainWindow(mainForm.Window());
  // No loop runs here: `Close` returns at once and the other form's window is only hidden.
  gtk_widget_show_all(other.Window());
  EXPECT_TRUE(other.Close());
  EXPECT_FALSE(gtk_widget_get_visible(other.Window()));
  EXPECT_FALSE(app.ShuttingDown());
}

}  // namespace
}  // namespace kqvx::test

/*
 * Drives the real main window through the application's message loop. ObservedMainWindow runs a
 * hook after each handled message. This lets the test check the window from inside the loop and
 * close it there, which ends RunBounded. One test checks the window's handle, caption, fixed
 * client size and decorations, and that closing shuts the program down. The other posts start-up
 * events before the loop runs and checks that each was handled after the show, in posting order.
 */
#include "window/panelmon.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "iconify_watch.h"
#include "shell/device_event.h"
#include "shell/settings.h"
#include "support/gui_application.h"

namespace kqvx::test {
namespace {

using platform::gui::Message;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// What the window looked like when it had handled one device event.
struct Handled {
  std::int64_t code = 0;
  bool shown = false;
  int savedDeviceAddress = 0;
  std::string caption;
  platform::gui::WindowHandle formHandle = 0;
};

// The main window, telling the test about each message once it has handled it.
class ObservedMainWindow : public window::TWenkKQVx {
 public:
  std::function<void(const Message&)> afterMessage;

  Handled Snapshot(const Message& message) const {
    return {message.wParam, gtk_widget_get_visible(Window()) != FALSE, SavedDeviceAddress,
            Caption(), shell::FormHandle.load()};
  }

 protected:
  // The base handler runs first, so the hook sees the state after the message has been handled.
  void OnMessage(const Message& message) override {
    TWenkKQVx::OnMessage(message);
    if (afterMessage) {
      afterMessage(message);
    }
  }
};

class MainWindowTest : public GuiApplication {
 protected:
  void SetUp() override {
    GuiApplication::SetUp();
    shell::SetDefaultSettings(shell::Settings);
  }
  // The settings and the shared FormHandle outlive a window, so both are reset after each test.
  void TearDown() override {
    shell::SetDefaultSettings(shell::Settings);
    shell::FormHandle = 0;
    GuiApplication::TearDown();
  }
};

TEST_F(MainWindowTest, LivesWithItsHandleAndFixedSizeUntilClosingEndsTheProgram) {
  ObservedMainWindow form;
  app.SetMainWindow(form.Window());
  // The handle is registered as soon as the window exists, before it is shown.
  EXPECT_EQ(shell::FormHandle.load(), form.Handle());
  EXPECT_EQ(form.Caption(), "Wenk KQVx Energy Logger");
  EXPECT_EQ(app.Title(), " KQVx Modbus TCP communication logger ");
  EXPECT_FALSE(gtk_widget_get_visible(form.Window()));

  // Size and decorations are only known once the loop has shown the window, so they are checked on
  // the first message.
  form.afterMessage = [&](const Message&) {
    GtkAllocation client;
    gtk_widget_get_allocation(form.ClientArea(), &client);
    EXPECT_EQ(client.width, 733);
    EXPECT_EQ(client.height, 186);
    EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(form.Window())));
    GdkWMDecoration decorations{};
    ASSERT_TRUE(gdk_window_get_decorations(gtk_widget_get_window(form.Window()), &decorations));
    EXPECT_FALSE(decorations & GDK_DECOR_MAXIMIZE);
    EXPECT_TRUE(decorations & GDK_DECOR_MINIMIZE);
    form.Close();
  };
  shell::PostDeviceEvent(0, 0);
  RunBounded();

  // Closing clears the shared handle and starts the shutdown.
  EXPECT_EQ(shell::FormHandle.load(), 0u);
  EXPECT_TRUE(app.ShuttingDown());
}

// The start-up events of the command line are posted before the loop runs; the
// window must be shown (and its settings taken) before it handles them.
TEST_F(MainWindowTest, HandlesStartupEventsAfterTheShowInPostingOrderAndIgnoresUnknownCodes) {
  shell::Settings.DeviceAddress = 7;
  ObservedMainWindow form;
  app.SetMainWindow(form.Window());
  IconifyWatch iconify;
  const std::vector<std::int64_t> posted = {0, 4, shell::evMinimizeRequest, 500, 502};
  for (const std::int64_t code : posted) {
    shell::PostDeviceEvent(code, 0);
  }
  // The address is not taken when the window is made; each snapshot shows 7, so it is taken at the
  // show.
  EXPECT_EQ(form.SavedDeviceAddress, 0);

  std::vector<Handled> handled;
  std::vector<int> iconifyRequests;
  form.afterMessage = [&](const Message& message) {
    handled.push_back(form.Snapshot(message));
    iconifyRequests.push_back(iconify.RequestsFor(form.Window()));
    if (handled.size() == posted.size()) {
      form.Close();
    }
  };
  RunBounded();

  std::vector<std::int64_t> codes;
  for (const Handled& h : handled) {
    codes.push_back(h.code);
    EXPECT_TRUE(h.shown);
    EXPECT_EQ(h.savedDeviceAddress, 7);
    EXPECT_EQ(h.caption, "Wenk KQVx Energy Logger");
    EXPECT_EQ(h.formHandle, form.Handle());
  }
  EXPECT_THAT(codes, ElementsAreArray(posted));
  // Only the minimize request asks to iconify, and only once; the count stays at 1 for the later
  // events.
  EXPECT_THAT(iconifyRequests, ElementsAre(0, 0, 1, 1, 1));
}

}  // namespace
}  // namespace kqvx::test

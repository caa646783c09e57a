#pragma once
// Fixture: the application with GTK on the X display (Xvfb in the test runs).

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/gui/application.h"
#include "platform/gui/form.h"
#include "support/display_connection.h"

namespace kqvx::test {

// Handles the application's messages until `done` holds; false after `bound`.
inline bool HandleMessagesUntil(platform::gui::Application& app, const std::function<bool()>& done,
                                std::chrono::milliseconds bound = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    app.ProcessMessages();
    g_usleep(1000);
  }
  return true;
}

// The message box that is open now, or null.
inline GtkWidget* OpenMessageBox() {
  GList* toplevels = gtk_window_list_toplevels();
  GtkWidget* box = nullptr;
  for (GList* item = toplevels; item != nullptr && box == nullptr; item = item->next) {
    auto* widget = static_cast<GtkWidget*>(item->data);
    if (GTK_IS_MESSAGE_DIALOG(widget) && gtk_widget_get_visible(widget)) {
      box = widget;
    }
  }
  g_list_free(toplevels);
  return box;
}

// While it lives, a message box still open after ten seconds is closed and the
// test fails, so a box that a key did not answer cannot hang the test.
class BoxWatchdog {
public:
  BoxWatchdog() : source_(g_timeout_add_seconds(10, &BoxWatchdog::Expire, &source_)) {}
  BoxWatchdog(const BoxWatchdog&) = delete;
  BoxWatchdog& operator=(const BoxWatchdog&) = delete;
  ~BoxWatchdog() {
    if (source_ != 0) {
      g_source_remove(source_);
    }
  }

private:
  static gboolean Expire(gpointer source) {
    ADD_FAILURE() << "the message box was not answered";
    if (GtkWidget* box = OpenMessageBox()) {
      gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_DELETE_EVENT);
    }
    *static_cast<guint*>(source) = 0;
    return G_SOURCE_REMOVE;
  }

  guint source_;
};

// A form that hands its messages to the test.
class ProbeForm : public platform::gui::Form {
public:
  std::function<void(const platform::gui::Message&)> onMessage;

protected:
  void OnMessage(const platform::gui::Message& message) override {
    if (onMessage) {
      onMessage(message);
    }
  }
};

class GuiApplication : public ::testing::Test {
protected:
  void SetUp() override {
    app.ResetForTest();
    int argc = 1;
    char name[] = "platform_gui_test";
    char* args[] = {name, nullptr};
    char** argv = args;
    ASSERT_TRUE(ConnectToDisplay([&] { return app.Initialize(argc, argv); })) << "no X display";
  }

  void TearDown() override { app.ResetForTest(); }

  // Run() with a bound: after ten seconds a timer closes a message box left
  // open and ends Run(), so a fault shows as failed expectations instead of a
  // hung test.
  void RunBounded() {
    guint watchdog = g_timeout_add_seconds(
        10,
        [](gpointer id) -> gboolean {
          ADD_FAILURE() << "Run() did not end";
          if (GtkWidget* box = OpenMessageBox()) {
            gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_DELETE_EVENT);
          }
          platform::gui::Application::Instance().Terminate();
          *static_cast<guint*>(id) = 0;
          return G_SOURCE_REMOVE;
        },
        &watchdog);
    app.Run();
    if (watchdog != 0) {
      g_source_remove(watchdog);
    }
  }

  platform::gui::Application& app = platform::gui::Application::Instance();
};

}  // namespace kqvx::test

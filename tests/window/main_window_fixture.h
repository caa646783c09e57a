#pragma once
// Fixture: the real main window on the test's X display, with the default
// settings, and a bounded pump of the application's messages.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <memory>

#include "platform/gui/application.h"
#include "shell/device_event.h"
#include "shell/settings.h"
#include "support/gui_application.h"
#include "window/panelmon.h"

namespace kqvx::test {

class MainWindowFixture : public GuiApplication {
 protected:
  void SetUp() override {
    GuiApplication::SetUp();
    shell::SetDefaultSettings(shell::Settings);
  }
  void TearDown() override {
    form.reset();
    shell::SetDefaultSettings(shell::Settings);
    shell::FormHandle = 0;
    GuiApplication::TearDown();
  }

  // Creates the window and shows it (FormShow runs), as the loop's start does.
  window::TWenkKQVx& ShowWindow() {
    form = std::make_unique<window::TWenkKQVx>();
    app.SetMainWindow(form->Window());
    gtk_widget_show(form->Window());
    return *form;
  }

  void Event(std::int64_t code, std::int64_t argument = 0) {
    app.Send(form->Handle(), shell::WM_DEVICEEVENT, code, argument);
  }

  // Handles messages until `done` holds; false after `bound`.
  bool PumpUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    return HandleMessagesUntil(app, done, bound);
  }

  std::unique_ptr<window::TWenkKQVx> form;
};

}  // namespace kqvx::test

#pragma once
// Fixture: the application without a toolkit, bound to the test's thread, with
// a window that records what it receives.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "platform/gui/application.h"

namespace kqvx::test {

class HeadlessApplication : public ::testing::Test {
protected:
  void SetUp() override {
    app.ResetForTest();
    app.BindToCurrentThread();
    window = app.RegisterWindow([this](const platform::gui::Message& message) {
      received.push_back(message);
      if (onMessage) {
        onMessage(message);
      }
    });
  }

  void TearDown() override { app.ResetForTest(); }

  // Run() with a bound: a watchdog ends it after ten seconds, so a fault shows
  // as failed expectations instead of a hung test.
  void RunBounded() {
    std::promise<void> done;
    std::thread watchdog([this, finished = done.get_future()] {
      if (finished.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "Run() did not end";
        app.Terminate();
      }
    });
    app.Run();
    done.set_value();
    watchdog.join();
  }

  platform::gui::Application& app = platform::gui::Application::Instance();
  platform::gui::WindowHandle window = 0;
  std::vector<platform::gui::Message> received;
  std::function<void(const platform::gui::Message&)> onMessage;
};

}  // namespace kqvx::test

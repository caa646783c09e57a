/*
 * Checks that PostDeviceEvent drops an event while FormHandle is zero, and otherwise queues one
 * message for that window, with the event's argument as lParam.
 */
#include "shell/device_event.h"

#include <gtest/gtest.h>

#include "support/headless_application.h"

namespace kqvx::test {
namespace {

class DeviceEventTest : public HeadlessApplication {
protected:
  void TearDown() override {
    // The handle is global, so it is cleared so that no later test posts to this test's window.
    shell::FormHandle = 0;
    HeadlessApplication::TearDown();
  }
};

TEST_F(DeviceEventTest, GoesToTheMainWindowAndIsDroppedWhileThereIsNone) {
  shell::PostDeviceEvent(shell::evConnectRequest, 0);
  EXPECT_EQ(app.PendingCount(), 0u);

  shell::FormHandle = window;
  shell::PostDeviceEvent(shell::evRestoreCountdown, -1);
  app.ProcessMessages();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].target, window);
  EXPECT_EQ(received[0].msg, 1029u);
  EXPECT_EQ(received[0].wParam, 87);
  EXPECT_EQ(received[0].lParam, -1);
}

}  // namespace
}  // namespace kqvx::test

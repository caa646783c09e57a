// An X protocol error that the toolkit has not trapped no longer ends the
// process: it is reported, and the program goes on. Trapped errors stay the
// toolkit's own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/gui_application.h"
// Xlib's macros after the test framework's names.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace kqvx::test {
namespace {

using ::testing::HasSubstr;

// A window of ours that another client has destroyed: requests on it fail.
class VanishedWindow : public GuiApplication {
protected:
  void SetUp() override {
    GuiApplication::SetUp();
    display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XSync(display, False);
    Display* other = XOpenDisplay(nullptr);
    XDestroyWindow(other, window);
    XCloseDisplay(other);
  }

  Display* display = nullptr;
  ::Window window = 0;
};

TEST_F(VanishedWindow, AnUntrappedErrorIsReportedAndTheProgramGoesOn) {
  ::testing::internal::CaptureStderr();
  XMapWindow(display, window);
  XSync(display, False);
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(report, HasSubstr("X error: BadWindow"));
  EXPECT_THAT(report, HasSubstr("(request 8.0, resource 0x"));
}

TEST_F(VanishedWindow, ATrappedErrorGoesToTheTrapAlone) {
  ::testing::internal::CaptureStderr();
  gdk_error_trap_push();
  XMapWindow(display, window);
  XSync(display, False);
  EXPECT_EQ(gdk_error_trap_pop(), BadWindow);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // The report is back in place after the trap.
  ::testing::internal::CaptureStderr();
  XMapWindow(display, window);
  XSync(display, False);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("X error: BadWindow"));
}

}  // namespace
}  // namespace kqvx::test

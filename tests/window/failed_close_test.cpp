// A close that no log writer could be made for is abandoned, and the window
// stays the one its threads report to. Threads run short only for an ordinary
// user (root is held to no process limit), so the window lives in a child
// process with such a user's rights.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "log/hand_over.h"
#include "platform/clock.h"
#include "platform/gui/application.h"
#include "shell/device_event.h"
#include "shell/settings.h"
#include "support/display_connection.h"
#include "support/gui_application.h"
#include "support/instrument_simulator.h"
#include "support/unprivileged_child.h"
#include "window/panelmon.h"

namespace kqvx::test {
namespace {

constexpr int kBoundMs = 30000;
constexpr uid_t kNobody = 65534;
constexpr int kSnapshots = 3;

// The display's key, readable by the child: the test's own is root's alone.
std::string AuthorityForTheChild() {
  const char* own = std::getenv("XAUTHORITY");
  if (own == nullptr) {
    return "";
  }
  // One of this process's own: test runs on other displays copy other keys.
  const std::string copy =
      ::testing::TempDir() + "failed_close_Xauthority." + std::to_string(::getpid());
  std::filesystem::copy_file(own, copy, std::filesystem::copy_options::overwrite_existing);
  if (::chown(copy.c_str(), kNobody, kNobody) != 0) {
    return "";
  }
  return copy;
}

std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The child's exit status: 0 when the window worked on after the failed close.
int CloseFailsThenTheWindowWorksOn(const std::string& authority) {
  if (!authority.empty()) {
    ::setenv("XAUTHORITY", authority.c_str(), 1);
  }
  platform::gui::Application& app = platform::gui::Application::Instance();
  int argc = 1;
  char name[] = "window_failed_close_test";
  char* args[] = {name, nullptr};
  char** argv = args;
  if (!ConnectToDisplay([&] { return app.Initialize(argc, argv); })) {
    return 10;
  }
  shell::SetDefaultSettings(shell::Settings);
  // A minute after the start, when a hand-over may come.
  static std::atomic<std::int64_t> lateBy{0};
  platform::SetMonotonicSourceForTest([] { return SteadyMs() + lateBy.load(); });
  log::InitLogWriter();
  window::TWenkKQVx form;
  app.SetMainWindow(form.Window());
  gtk_widget_show(form.Window());
  lateBy = 60'000;
  log::SampleCount = kSnapshots;

  rlimit tasks{};
  ::getrlimit(RLIMIT_NPROC, &tasks);
  const rlimit none{0, tasks.rlim_max};
  ::setrlimit(RLIMIT_NPROC, &none);
  bool closed = true;
  try {
    closed = form.Close();
  } catch (const std::system_error&) {
    closed = false;
  }
  ::setrlimit(RLIMIT_NPROC, &tasks);
  if (closed || !gtk_widget_get_visible(form.Window()) ||
      shell::FormHandle.load() != form.Handle() || log::SampleCount != kSnapshots) {
    return 11;
  }

  // No periodic hand-over takes the samples away while the test counts them.
  log::NextFlushTick = platform::MonotonicMs() + 3'600'000;
  InstrumentSimulator sim;
  sim.Start();
  form.adre->SetText("127.0.0.1");
  form.prte->SetText(std::to_string(sim.Port()));
  form.ConnectMNClick();
  if (!HandleMessagesUntil(app, [&] { return form.L_v01->Caption() != "000.00V"; })) {
    return 12;
  }
  if (!HandleMessagesUntil(app, [] { return log::SampleCount > kSnapshots; })) {
    return 13;
  }
  return 0;
}

TEST(FailedCloseTest, TheWindowStaysAndItsConnectionsStillReport) {
  const std::string authority = AuthorityForTheChild();
  EXPECT_EQ(RunUnprivileged([&] { return CloseFailsThenTheWindowWorksOn(authority); }, kBoundMs),
            0);
  if (!authority.empty()) {
    std::filesystem::remove(authority);
  }
}

}  // namespace
}  // namespace kqvx::test

// The program itself when its X display goes away while it is connected, with
// or without a box open: it takes the steps of a session's end and ends with
// status 0, instead of the toolkit's abrupt exit, and quietly: the steps run
// outside the toolkit's event source, where running the loop again would flood
// stderr with GLib's warnings.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>

#include "child_process.h"
#include "x_client.h"
#include "platform/fd_wait.h"
#include "support/instrument_simulator.h"

namespace kqvx::test {
namespace {

using std::chrono::seconds;

// A display server of the test's own, numbered by itself (-displayfd).
class OwnDisplay {
 public:
  OwnDisplay() {
    int fds[2];
    if (pipe(fds) != 0) {
      throw std::runtime_error("pipe");
    }
    server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]),
                                             "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    close(fds[1]);
    std::string number;
    char c = 0;
    int error = 0;
    while (platform::WaitForFd(fds[0], POLLIN, 10000, error) && read(fds[0], &c, 1) == 1 &&
           c != '\n') {
      number += c;
    }
    close(fds[0]);
    name_ = ":" + number;
  }
  const std::string& Name() const { return name_; }
  void Kill() { kill(server_->Pid(), SIGKILL); }

 private:
  std::optional<ChildProcess> server_;
  std::string name_;
};

// Whether the close question is open when the display goes.
class LostDisplayTest : public ::testing::TestWithParam<bool> {};

TEST_P(LostDisplayTest, EndsQuietlyWithStatusZeroAfterTheSessionSteps) {
  OwnDisplay display;
  ASSERT_NE(display.Name(), ":");
  InstrumentSimulator sim;
  sim.Start();
  ChildProcess program(
      {KQVX_LOGGER, "-c", "-t", "Plant A", "-a", "127.0.0.1", "-p", std::to_string(sim.Port())},
      {{"DISPLAY", display.Name()}, {"HOME", ::testing::TempDir()}});
  ASSERT_TRUE(sim.WaitForRequests(10)) << program.Errors();
  if (GetParam()) {
    // The test's own connection goes before the server does.
    XClient user(display.Name().c_str());
    const ::Window window = user.WaitForWindow(program.Pid(), "Plant A", seconds(15));
    ASSERT_NE(window, None) << program.Errors();
    user.AskToClose(window);
    ASSERT_NE(user.WaitForWindow(program.Pid(), "KQVx Logger", seconds(15)), None);
  }
  display.Kill();
  const std::optional<int> status = program.WaitForExit(seconds(15));
  ASSERT_TRUE(status) << "still running";
  ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status << "\n" << program.Errors();
  EXPECT_EQ(WEXITSTATUS(*status), 0) << program.Errors();
  EXPECT_EQ(program.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Boxes, LostDisplayTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "WithTheCloseQuestionOpen" : "WithNoBox";
                         });

}  // namespace
}  // namespace kqvx::test

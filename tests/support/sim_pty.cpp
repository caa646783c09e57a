/*
 * Opens a pty pair, marks both ends close-on-exec, makes the master nonblocking, puts the slave
 * into raw mode and keeps the slave's path for the program to open.
 */
#include "support/sim_pty.h"

#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <termios.h>

#include <cerrno>
#include <system_error>

namespace kqvx::test {

SimPty::SimPty() {
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    throw std::system_error(errno, std::generic_category(), "simulator openpty");
  }
  master_.Reset(master);
  slave_.Reset(slave);
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  // A reply that nobody reads must not hold the serving thread up.
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  // Raw mode turns off echo, line editing and character translation, so binary frames pass through
  // as sent.
  termios settings{};
  ::tcgetattr(slave, &settings);
  ::cfmakeraw(&settings);
  ::tcsetattr(slave, TCSANOW, &settings);
  char path[64] = {};
  if (::ptsname_r(master, path, sizeof path) != 0) {
    throw std::system_error(errno, std::generic_category(), "simulator ptsname");
  }
  slavePath_ = path;
}

}  // namespace kqvx::test

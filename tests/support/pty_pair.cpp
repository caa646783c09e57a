/*
 * Opens a pseudo-terminal pair in raw mode, owns both ends and records the slave's path; any
 * failure throws std::system_error.
 */
#include "support/pty_pair.h"

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kqvx::test {

PtyPair::PtyPair() {
  termios raw{};
  ::cfmakeraw(&raw);
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0) {
    throw std::system_error(errno, std::generic_category(), "openpty");
  }
  // Owned from here on, so a ttyname_r failure still closes both ends.
  master_.Reset(master);
  slave_.Reset(slave);
  char path[128];
  if (const int error = ::ttyname_r(slave, path, sizeof path); error != 0) {
    throw std::system_error(error, std::generic_category(), "ttyname_r");
  }
  slavePath_ = path;
}

}  // namespace kqvx::test

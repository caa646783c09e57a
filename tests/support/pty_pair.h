#pragma once
// A pseudo-terminal pair that stands in for a serial line: the program under
// test opens the slave side by its path, the test plays the far end on the
// master. The pair keeps the slave open as well, so the master never sees a
// hang-up while the program closes and reopens its port.

#include <string>

#include "platform/unique_fd.h"

namespace kqvx::test {

class PtyPair {
public:
  // A pair in raw mode. Throws std::system_error when none can be made.
  PtyPair();

  int MasterFd() const { return master_.Get(); }
  int SlaveFd() const { return slave_.Get(); }
  // The slave's device path, e.g. "/dev/pts/3".
  const std::string& SlavePath() const { return slavePath_; }

private:
  platform::UniqueFd master_;
  platform::UniqueFd slave_;
  std::string slavePath_;
};

}  // namespace kqvx::test

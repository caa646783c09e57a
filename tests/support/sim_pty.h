#pragma once
// The serial line of the simulator: a pseudo-terminal whose master side the
// simulator serves and whose slave side the program opens as its device.

#include <string>

#include "support/sim_fd.h"

namespace kqvx::test {

class SimPty {
 public:
  // Opens the pair with the slave in raw mode. Throws std::system_error.
  SimPty();

  int MasterFd() const { return master_.Get(); }
  const std::string& SlavePath() const { return slavePath_; }

 private:
  SimFd master_;
  // Kept open so that the master never reads a hang-up while no program has
  // the device open, and the line settings stay between two openings.
  SimFd slave_;
  std::string slavePath_;
};

}  // namespace kqvx::test

#pragma once
// The real polls that the simulator has served: the reads of the main values.

#include <cstddef>

#include "support/instrument_simulator.h"

namespace kqvx::test {

inline std::size_t MainPolls(const RequestList& requests) {
  std::size_t polls = 0;
  for (const ReceivedRequest& request : requests) {
    polls += request.function == 4 && request.start == kMainValueRegister ? 1 : 0;
  }
  return polls;
}

}  // namespace kqvx::test

#pragma once
// The misbehaviour that the soak cycles through, one phase after another, and
// which of the simulator's replies still bring the main values to the program.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/sim_fault.h"
#include "support/sim_frame.h"

namespace kqvx::test {

struct FaultPhase {
  std::string name;
  Fault fault;  // spoils every reply that fits it while the phase lasts
  std::chrono::seconds length;
};

// The phases for the link over `transport`, in the order the soak runs them.
std::vector<FaultPhase> FaultCycle(Transport transport);

// Whether a main-value reply spoiled by `fault` (none: a sound reply) still
// brings the program the instrument's values in time: a real poll.
bool BringsTheValues(const std::optional<Fault>& fault, Transport transport);

}  // namespace kqvx::test

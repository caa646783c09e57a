/*
 * Builds Fault values, where each chained setter returns a changed copy. FaultScript is a
 * mutex-guarded queue: Take searches it in the order faults were added and wears a fault down by
 * one reply per match.
 */
#include "support/sim_fault.h"

#include <algorithm>

namespace kqvx::test {

Fault Fault::Of(FaultKind kind, int value) {
  Fault fault;
  fault.kind = kind;
  fault.value = value;
  return fault;
}

Fault Fault::Altered(std::size_t at, std::uint8_t byte) {
  Fault fault = Of(FaultKind::kAltered, byte);
  fault.at = at;
  return fault;
}

Fault Fault::ForRegister(std::uint16_t start) const {
  Fault copy = *this;
  copy.startRegister = start;
  return copy;
}

Fault Fault::ForReplies(int count) const {
  Fault copy = *this;
  copy.replies = count;
  return copy;
}

void FaultScript::Add(const Fault& fault) {
  std::lock_guard lock(mutex_);
  faults_.push_back(fault);
}

void FaultScript::Clear() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

std::optional<Fault> FaultScript::Take(std::uint16_t start) {
  std::lock_guard lock(mutex_);
  // A fault without a register fits every request, so a general fault added earlier shadows a
  // register-bound one added later.
  const auto fits = [start](const Fault& fault) {
    return !fault.startRegister || *fault.startRegister == start;
  };
  const auto found = std::find_if(faults_.begin(), faults_.end(), fits);
  if (found == faults_.end()) {
    return std::nullopt;
  }
  const Fault fault = *found;
  // kAllReplies is never counted down, so such a fault stays until Clear. Any other count is spent
  // here, and a count of 1 (the default) or less is erased after this use.
  if (found->replies != Fault::kAllReplies && --found->replies <= 0) {
    faults_.erase(found);
  }
  return fault;
}

}  // namespace kqvx::test

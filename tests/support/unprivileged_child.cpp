#include "support/unprivileged_child.h"

#include <grp.h>
#include <unistd.h>

#include "support/child_process.h"

namespace kqvx::test {
namespace {

constexpr uid_t kNobody = 65534;
// The exit status of a child that could not give up root's rights.
constexpr int kCannotDropRights = 125;

bool DropRootRights() {
  if (::geteuid() != 0) {
    return true;
  }
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
         ::setresuid(kNobody, kNobody, kNobody) == 0;
}

}  // namespace

std::optional<int> RunUnprivileged(const std::function<int()>& body, int boundMs) {
  return RunInChild([&] { return DropRootRights() ? body() : kCannotDropRights; }, boundMs);
}

}  // namespace kqvx::test

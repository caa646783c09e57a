#pragma once
// A piece of a test that runs in a child process with the rights of an ordinary
// user: root may signal any process and is held to no process limit, so what an
// ordinary user meets there cannot be seen from a test that runs as root.

#include <functional>
#include <optional>

namespace kqvx::test {

// Forks; the child gives up root's rights when it has them (to the user and
// group 65534, "nobody"), runs `body` and ends with its result as exit status
// (0-255). Returns that status, or nothing when the child did not end that way
// within `boundMs`; a child still running then is killed.
std::optional<int> RunUnprivileged(const std::function<int()>& body, int boundMs);

}  // namespace kqvx::test

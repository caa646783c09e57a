#pragma once
// Pieces of tests that must run in a process of their own: with other rights,
// or in another session and process group.

#include <functional>
#include <optional>

namespace kqvx::test {

// Forks; the child runs `body` and ends with its result as exit status
// (0-255), 126 when it threw. Returns that status, or nothing when the child did
// not end that way within `boundMs`; a child still running then is killed.
std::optional<int> RunInChild(const std::function<int()>& body, int boundMs);

// RunInChild, with `body` run in a background process group of a new session
// whose controlling terminal is the terminal `ttyFd`, and SIGTTIN and SIGTTOU
// ignored. A read of that terminal then fails with EIO while its input waits:
// a serial line whose reads fail, as when its adapter is going away. 125 when
// the terminal could not be made the session's.
std::optional<int> RunAsBackgroundJob(int ttyFd, const std::function<int()>& body, int boundMs);

}  // namespace kqvx::test

#pragma once
// Waiting for a descriptor to become readable or writable, with a time-out.

namespace kqvx::platform {

// Waits at most `timeoutMs` milliseconds (negative: no limit) until `fd` reports
// one of the poll() `events`. An error or a hang-up counts as ready as well, so
// that the read or write that follows reports it. Returns true when ready.
// `lastError` becomes 0, or the error number when the wait itself failed
// (EBADF for a descriptor that is not open).
bool WaitForFd(int fd, short events, int timeoutMs, int& lastError);

}  // namespace kqvx::platform

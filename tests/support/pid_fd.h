#pragma once
// A descriptor that becomes readable once a child process has ended, so that a
// test can wait for the end with poll() and a bound.

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace kqvx::test {

// glibc 2.36 declares pidfd_open without C linkage; the system call serves as well.
inline int PidFd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

}  // namespace kqvx::test

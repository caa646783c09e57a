#pragma once
// What /proc tells of a running process: whether it is still there, its
// resident memory, its threads and its open file descriptors.

#include <sys/types.h>

namespace kqvx::test {

struct ProcessSample {
  bool alive = false;  // running or sleeping, not gone and not a zombie
  long rssKb = 0;      // VmRSS: all resident memory, code pages of the libraries too
  long anonKb = 0;     // RssAnon: the heap and the stacks, where a leak grows
  int threads = 0;
  int fds = 0;
};

ProcessSample SampleProcess(pid_t pid);

}  // namespace kqvx::test

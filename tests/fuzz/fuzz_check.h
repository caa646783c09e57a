#pragma once
// A broken promise ends the run at once, so that libFuzzer keeps the input
// and the replay test fails.

#include <cstdio>
#include <cstdlib>

namespace kqvx::fuzz {

// The builtins name the caller (clang 14's library has no std::source_location).
inline void Require(bool holds, const char* promise, const char* file = __builtin_FILE(),
                    int line = __builtin_LINE()) {
  if (!holds) {
    std::fprintf(stderr, "%s:%d: broken: %s\n", file, line, promise);
    std::abort();
  }
}

}  // namespace kqvx::fuzz

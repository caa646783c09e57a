/*
 * Hands each libFuzzer input, wrapped as a FuzzInput, to RunTarget.
 */
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kqvx::fuzz::FuzzInput input({data, size});
  kqvx::fuzz::RunTarget(input);
  return 0;
}

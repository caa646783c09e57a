#pragma once
// One run of a fuzz target. Each *_fuzz.cpp defines RunTarget; fuzz_entry.cpp
// hands it the input from libFuzzer's entry point, or from the replay program.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace kqvx::fuzz {

void RunTarget(FuzzInput& input);

}  // namespace kqvx::fuzz

#pragma once
// Writing a whole buffer to a descriptor, however many calls it takes.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace kqvx::platform {

// A call with the shape of write(2).
using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);

// Writes all of `bytes` to `fd` through `write`. Interrupted calls are repeated;
// on a non-blocking descriptor that cannot take more yet, waits until it can.
// Returns 0, or the error number of the write that failed.
int WriteAll(int fd, std::span<const std::uint8_t> bytes, WriteCall write);

}  // namespace kqvx::platform

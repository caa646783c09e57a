#pragma once
// Reading a known number of bytes from a descriptor in a test, bounded in time.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kqvx::test {

// Reads until `count` bytes have come, the far end has closed or failed, or
// `timeoutMs` has passed without a byte; returns what came.
std::vector<std::uint8_t> ReadBytes(int fd, std::size_t count, int timeoutMs);

}  // namespace kqvx::test

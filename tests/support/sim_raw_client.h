#pragma once
// A client below Modbus for the simulator's tests: raw bytes over a loopback
// socket or the pseudo-terminal, so that spoiled replies can be seen as they came.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "support/sim_fd.h"
#include "support/sim_frame.h"

namespace kqvx::test {

using Bytes = std::vector<std::uint8_t>;

SimFd ConnectLoopback(std::uint16_t port);
SimFd OpenDevice(const std::string& path);

// The request frame (transaction 0x0102 over TCP) of function, register and count or value.
Bytes RequestFrame(Transport transport, std::uint8_t unit, std::uint8_t function,
                   std::uint16_t start, std::uint16_t countOrValue);

void WriteAll(int fd, std::span<const std::uint8_t> bytes);
// What one read returns once input is there, empty when none came within `timeoutMs`.
Bytes ReadOnce(int fd, int timeoutMs);
// Reads until `count` bytes have come, the peer has closed or `timeoutMs` passed
// without new input.
Bytes ReadUpTo(int fd, std::size_t count, int timeoutMs);

}  // namespace kqvx::test

#pragma once
// The TCP port that a port text names: a number from 1 to 65535 in decimal
// digits, or the name of a TCP service that the system knows ("http"). The
// resolver alone would take "99999" as port 34463 (the number cut to 16 bits),
// "65536" and "0" as port 0, and " 80" or "+80" as 80.

#include <cstdint>
#include <optional>
#include <string>

namespace kqvx::platform {

// Empty when the text names no port.
std::optional<std::uint16_t> TcpPortNumber(const std::string& text);

}  // namespace kqvx::platform

#pragma once
// Modbus request frames as the link sends them, their echo text, and the
// checks that tell a whole reply from a partial or damaged one.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kqvx::link {

// Result codes of a send or receive besides 0 and the system's error numbers.
// The timeouts and the bad CRC carry the request counter: -(counter) - base.
// A receive that got a whole reply which is not its request's answer reports
// the receive time-out: no answer came.
inline constexpr std::int32_t ErrSendTimeoutBase = 1000000;
inline constexpr std::int32_t ErrReceiveTimeoutBase = 2000000;
inline constexpr std::int32_t ErrBadCrcBase = 3000000;
// No byte of an RTU reply arrived in time.
inline constexpr std::int32_t ErrRtuNoReply = 1;

// MBAP header (transaction id, protocol 0, length 6, unit) and the body
// (function, register, count or value), every field high byte first. The length
// is 6 whatever the function: this one shape is all the link sends.
std::array<std::uint8_t, 12> BuildTcpRequest(std::uint16_t transactionId, std::uint8_t unit,
                                             std::uint8_t functionCode, std::uint16_t reg,
                                             std::uint16_t countOrData);

// The identifier after `id`: 0 is carried only by a thread's first request, the
// rest run 1 to 65535 and start again at 1. The RTU request counter counts alike.
std::uint16_t NextTransactionId(std::uint16_t id);

// Address, function, register and count or value high byte first, then the
// CRC of those six bytes low byte first.
std::array<std::uint8_t, 8> BuildRtuRequest(std::uint8_t address, std::uint8_t functionCode,
                                            std::uint16_t reg, std::uint16_t countOrData);

// The bytes as two upper-case hexadecimal digits each, joined by single blanks.
std::string FrameText(std::span<const std::uint8_t> frame);

// The length of the TCP frame whose first bytes these are, once its MBAP length
// field (bytes 5-6) has arrived: 6 + that field, at most 512.
std::optional<int> TcpFrameLength(std::span<const std::uint8_t> bytes);

// Whether the last two bytes are the CRC of the others, low byte first. Fewer
// than 4 bytes (address, function code, CRC) are never a whole RTU frame.
bool RtuCrcMatches(std::span<const std::uint8_t> frame);

}  // namespace kqvx::link

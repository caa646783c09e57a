#pragma once
// Whether a reply is the answer to the request it follows. A reply that came
// whole may still be another's: one that came too late for an earlier request,
// or one from another device.

#include <cstdint>
#include <span>

namespace kqvx::link {

// What a request asked, as far as its answer carries it back.
struct TSentRequest {
  std::uint16_t Id = 0;  // TCP transaction identifier (an RTU request carries none)
  std::uint8_t Device = 0;
  std::uint8_t FunctionCode = 0;
  std::uint16_t CountOrData = 0;
};

// TCP: the transaction identifier in bytes 1-2 is the request's.
bool CarriesRequestId(std::span<const std::uint8_t> frame, const TSentRequest& request);

// The unit (TCP) or address (RTU), and the function code with its exception
// bit aside, are the request's.
bool AnswersDeviceAndFunction(std::span<const std::uint8_t> frame, bool rtu,
                              const TSentRequest& request);

// A read reply's byte count is the one its request asked for, and the frame
// carries that many data bytes after the count (over RTU exactly that many,
// before the CRC). Over RTU, without the identifier of TCP, this tells a late
// reply to an earlier read from the answer; over TCP it tells the request sent
// back (by a peer or gateway that echoes) from the answer: same identifier,
// unit and function, but its register address in the place of the count.
// Replies that carry no byte count pass.
bool ByteCountFits(std::span<const std::uint8_t> frame, bool rtu, const TSentRequest& request);

// A whole frame is the answer to `request`: device, function and byte count.
bool AnswersRequest(std::span<const std::uint8_t> frame, bool rtu, const TSentRequest& request);

}  // namespace kqvx::link

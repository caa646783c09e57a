/*
 * Test helpers that place raw bytes into a TReplyBuffer at chosen positions. The 32-bit and float
 * writers split their value into four bytes, most significant first, and hand them to PutBytes.
 */
#pragma once
// Replies built byte by byte at given positions.

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "link/reply_buffer.h"

namespace kqvx::link {

inline void PutBytes(TReplyBuffer& buffer, int pos, std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t b : bytes) {
    buffer.At(pos++) = b;
  }
}

inline void PutBytes(TReplyBuffer& buffer, int pos, std::initializer_list<std::uint8_t> bytes) {
  PutBytes(buffer, pos, std::span(bytes.begin(), bytes.size()));
}

inline void PutUInt32BE(TReplyBuffer& buffer, int pos, std::uint32_t bits) {
  PutBytes(buffer, pos,
           {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
            static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)});
}

// The float's bit pattern goes in unchanged, so 12.5f is written as 41 48 00 00.
inline void PutFloatBE(TReplyBuffer& buffer, int pos, float value) {
  PutUInt32BE(buffer, pos, std::bit_cast<std::uint32_t>(value));
}

}  // namespace kqvx::link

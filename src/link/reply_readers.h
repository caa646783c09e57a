#pragma once
// Readers that turn the bytes at a position of a reply into numbers and texts.
// None of them reads outside the buffer, whatever position or count it is given,
// and none raises an error.

#include <cstdint>
#include <string>

#include "link/reply_buffer.h"

namespace kqvx::link {

// What a value reader gives for bytes that are no finite number in range.
inline constexpr double UnreadableValue = -1e-20;

// Value readers: big-endian, the byte at p the most significant. Positions
// outside 1..ReplyBufferSize read as zero bytes.

// The IEEE single at p..p+3 rounded to four decimals (halves to even);
// UnreadableValue for a NaN, an infinity, or a magnitude of 2^63 / 10000 or more.
double ReadFloatBE(const TReplyBuffer& buffer, int p);
// Two's complement over p..p+3.
std::int32_t ReadInt32BE(const TReplyBuffer& buffer, int p);
// Unsigned over p..p+1.
std::uint16_t ReadWordBE(const TReplyBuffer& buffer, int p);

// Text readers: the empty text unless positions p..p+n-1 lie within 1..511.

// The n bytes at p, control bytes turned into 0x01, then trailing blanks and
// control bytes removed.
std::string ReadFixedString(const TReplyBuffer& buffer, int p, int n);
// At most n bytes from p, up to the first zero byte.
std::string ReadZString(const TReplyBuffer& buffer, int p, int n);

// Dumps of positions 1..count (count clamped to 0..ReplyBufferSize).
// Each byte as two hexadecimal digits and a blank.
std::string HexDump(const TReplyBuffer& buffer, int count);
// Each byte from 0x20 to 0x7F as itself, every other one as a blank.
std::string AsciiDump(const TReplyBuffer& buffer, int count);

// Whether the function code at functionCodePos (FunctionCodePos()) carries the
// high bit by which a Modbus exception reply answers.
bool IsExceptionReply(const TReplyBuffer& buffer, int functionCodePos);

// The text of a Modbus exception reply whose function code stands at
// functionCodePos, or the empty text for a normal reply or an unknown
// exception code.
std::string ExceptionText(const TReplyBuffer& buffer, int functionCodePos);

}  // namespace kqvx::link

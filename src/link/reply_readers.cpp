#include "link/reply_readers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <span>
#include <string_view>

#include "link/num_text.h"

namespace kqvx::link {

namespace {

// A mistaken position reads zeros instead of memory beyond the buffer. Wide, so
// that p + offset cannot overflow.
std::uint8_t ByteAt(const TReplyBuffer& buffer, std::int64_t pos) {
  return pos >= 1 && pos <= ReplyBufferSize ? buffer.At(static_cast<int>(pos)) : 0;
}

std::uint32_t ReadBigEndian(const TReplyBuffer& buffer, int p, int width) {
  std::uint32_t value = 0;
  for (int offset = 0; offset < width; ++offset) {
    value = value << 8 | ByteAt(buffer, std::int64_t{p} + offset);
  }
  return value;
}

// Text readers stay below position 512; the last four bytes are never reply data.
// Written so that p + n cannot overflow.
bool TextFits(int p, int n) { return p >= 1 && n >= 0 && n <= MaxReplyLength - p; }

std::span<const std::uint8_t> TextBytes(const TReplyBuffer& buffer, int p, int n) {
  return std::span(buffer.Bytes)
      .subspan(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(n));
}

std::span<const std::uint8_t> DumpBytes(const TReplyBuffer& buffer, int count) {
  return std::span(buffer.Bytes)
      .first(static_cast<std::size_t>(std::clamp(count, 0, ReplyBufferSize)));
}

constexpr std::array<std::string_view, 12> ExceptionTexts = {
    "",
    "Error: Illegal function",
    "Error: Illegal data address",
    "Error: Illegal data value",
    "Error: Slave device failure",
    "Error: Acknowledge",
    "Error: Slave device busy",
    "",
    "Error: Memory parity error",
    "",
    "Error: Gateway path unavailable",
    "Error: Gateway target device failed to respond",
};

constexpr std::uint8_t ExceptionFlag = 0x80;

}  // namespace

double ReadFloatBE(const TReplyBuffer& buffer, int p) {
  const float value = std::bit_cast<float>(ReadBigEndian(buffer, p, 4));
  if (!std::isfinite(value)) {
    return UnreadableValue;
  }
  // Exact: a single times 10000 always fits a double's mantissa.
  const double scaled = static_cast<double>(value) * 10000.0;
  if (std::fabs(scaled) >= 0x1p63) {
    return UnreadableValue;
  }
  // The default rounding mode (never changed here) sends halves to the even neighbour.
  const auto rounded = static_cast<std::int64_t>(std::nearbyint(scaled));
  // Dividing gives the double nearest to the four-decimal value; multiplying by
  // 0.0001 would not. An integer zero also turns -0 into +0.
  return static_cast<double>(rounded) / 10000.0;
}

std::int32_t ReadInt32BE(const TReplyBuffer& buffer, int p) {
  return static_cast<std::int32_t>(ReadBigEndian(buffer, p, 4));
}

std::uint16_t ReadWordBE(const TReplyBuffer& buffer, int p) {
  return static_cast<std::uint16_t>(ReadBigEndian(buffer, p, 2));
}

std::string ReadFixedString(const TReplyBuffer& buffer, int p, int n) {
  if (!TextFits(p, n)) {
    return {};
  }
  std::string text;
  for (const std::uint8_t b : TextBytes(buffer, p, n)) {
    text += b < 0x20 ? '\x01' : static_cast<char>(b);
  }
  while (!text.empty() && static_cast<std::uint8_t>(text.back()) <= 0x20) {
    text.pop_back();
  }
  return text;
}

std::string ReadZString(const TReplyBuffer& buffer, int p, int n) {
  if (!TextFits(p, n)) {
    return {};
  }
  const auto bytes = TextBytes(buffer, p, n);
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return std::string(bytes.begin(), end);
}

std::string HexDump(const TReplyBuffer& buffer, int count) {
  return BytesToHex(DumpBytes(buffer, count));
}

std::string AsciiDump(const TReplyBuffer& buffer, int count) {
  std::string text;
  for (const std::uint8_t b : DumpBytes(buffer, count)) {
    text += b >= 0x20 && b <= 0x7F ? static_cast<char>(b) : ' ';
  }
  return text;
}

bool IsExceptionReply(const TReplyBuffer& buffer, int functionCodePos) {
  return (ByteAt(buffer, functionCodePos) & ExceptionFlag) != 0;
}

std::string ExceptionText(const TReplyBuffer& buffer, int functionCodePos) {
  if (!IsExceptionReply(buffer, functionCodePos)) {
    return {};
  }
  const std::uint8_t code = ByteAt(buffer, std::int64_t{functionCodePos} + 1);
  return code < ExceptionTexts.size() ? std::string(ExceptionTexts[code]) : std::string();
}

}  // namespace kqvx::link

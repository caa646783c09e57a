// The reply readers over any buffer content and any position or count: they
// never read outside the buffer, and give what their comments promise.

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_target.h"
#include "link/reply_readers.h"

namespace kqvx::fuzz {
namespace {

using link::ReplyBufferSize;
using link::TReplyBuffer;

// Positions outside the buffer read as zero bytes.
std::uint32_t ByteOrZero(const TReplyBuffer& buffer, std::int64_t pos) {
  // Positions are 1-based: only 1 to ReplyBufferSize hold bytes, and any other reads as zero.
  return pos >= 1 && pos <= ReplyBufferSize ? buffer.At(static_cast<int>(pos)) : 0;
}

// Builds the big-endian value the readers must give, e.g. width 2 at p = ReplyBufferSize gives the
// last byte shifted up by 8 with a zero below; p is widened so that p + i cannot overflow near
// INT_MAX.
std::uint32_t Expected(const TReplyBuffer& buffer, int p, int width) {
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i) {
    value = value << 8 | ByteOrZero(buffer, std::int64_t{p} + i);
  }
  return value;
}

void CheckValues(const TReplyBuffer& buffer, int p) {
  Require(link::ReadWordBE(buffer, p) == Expected(buffer, p, 2), "word is big-endian");
  Require(static_cast<std::uint32_t>(link::ReadInt32BE(buffer, p)) == Expected(buffer, p, 4),
          "int32 is big-endian");
  const float single = std::bit_cast<float>(Expected(buffer, p, 4));
  const double value = link::ReadFloatBE(buffer, p);
  // When the single is not finite, or reaches 2^63 once multiplied by 10000, the reader must give
  // UnreadableValue instead of a number.
  if (!std::isfinite(single) || std::fabs(double{single}) * 10000.0 >= 0x1p63) {
    Require(value == link::UnreadableValue, "unreadable single gives UnreadableValue");
    return;
  }
  // Half a unit of the fourth decimal, and the division's own rounding.
  const double tolerance = 0.00005 + std::fabs(double{single}) * 1e-15;
  Require(std::fabs(value - double{single}) <= tolerance, "rounded to four decimals");
  // A value that rounds to zero carries no minus sign, e.g. -0.00001 must come out as plain 0.
  Require(!std::signbit(value) || value != 0, "no negative zero");
}

// Positions p..p+n-1 within 1..511.
bool TextFits(int p, int n) {
  // E.g. p = 500 with n = 12 ends at 511 and fits, while n = 13 does not; n = 0 fits for any p of
  // at least 1, and the sum is widened against int overflow.
  return p >= 1 && n >= 0 && std::int64_t{p} + n - 1 <= link::MaxReplyLength - 1;
}

void CheckFixedString(const TReplyBuffer& buffer, int p, int n) {
  const std::string text = link::ReadFixedString(buffer, p, n);
  if (!TextFits(p, n)) {
    Require(text.empty(), "fixed string outside 1..511 is empty");
    return;
  }
  Require(text.size() <= static_cast<std::size_t>(n), "fixed string within n bytes");
  for (int i = 0; i < n; ++i) {
    // TextFits has put p + i within the buffer, so At reads no byte outside it.
    const auto b = static_cast<std::uint8_t>(buffer.At(p + i));
    if (static_cast<std::size_t>(i) < text.size()) {
      Require(static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]) == (b < 0x20 ? 1 : b),
              "control bytes become 0x01, the rest stay");
    } else {
      // The bytes past the text must all be blanks or control bytes, so a dropped printable byte
      // breaks this.
      Require(b <= 0x20, "only trailing blanks and control bytes are dropped");
    }
  }
}

void CheckZString(const TReplyBuffer& buffer, int p, int n) {
  const std::string text = link::ReadZString(buffer, p, n);
  if (!TextFits(p, n)) {
    Require(text.empty(), "zero-ended string outside 1..511 is empty");
    return;
  }
  Require(text.size() <= static_cast<std::size_t>(n), "zero-ended string within n bytes");
  for (std::size_t i = 0; i < text.size(); ++i) {
    Require(static_cast<std::uint8_t>(text[i]) == buffer.At(p + static_cast<int>(i)) &&
                text[i] != '\0',
            "zero-ended string is the bytes before the zero");
  }
  // A text shorter than n must stop right at a zero byte, never at some other byte.
  Require(text.size() == static_cast<std::size_t>(n) ||
              buffer.At(p + static_cast<int>(text.size())) == 0,
          "zero-ended string stops only at a zero or at n");
}

void CheckException(const TReplyBuffer& buffer, int functionCodePos) {
  // The exception flag is the top bit of the function code byte; an out-of-range position reads
  // zero and so is never an exception.
  const bool exception = (ByteOrZero(buffer, functionCodePos) & 0x80) != 0;
  Require(link::IsExceptionReply(buffer, functionCodePos) == exception, "exception flag");
  const std::string text = link::ExceptionText(buffer, functionCodePos);
  const std::uint32_t code = ByteOrZero(buffer, std::int64_t{functionCodePos} + 1);
  // Only these codes have a text: 1 to 11 without 7 and 9, and any other code gives an empty one.
  const bool known = code >= 1 && code <= 11 && code != 7 && code != 9;
  Require(text.empty() == !(exception && known), "exception text only for a known code");
  Require(text.empty() || text.starts_with("Error: "), "exception text form");
}

}  // namespace

void RunTarget(FuzzInput& input) {
  // Both the position and the count come from AnyPosition, so they mostly lie within 8 of the
  // buffer and sometimes take any int, negatives included.
  const int p = AnyPosition(input, ReplyBufferSize);
  const int n = AnyPosition(input, ReplyBufferSize);
  // On the heap alone, so that the address sanitizer sees a read past its end.
  const auto buffer = std::make_unique<TReplyBuffer>();
  // At most ReplyBufferSize input bytes fill the buffer from its first byte; a shorter input fills
  // only its front.
  const auto content = input.Take(ReplyBufferSize);
  std::copy(content.begin(), content.end(), buffer->Bytes.begin());
  CheckValues(*buffer, p);
  CheckFixedString(*buffer, p, n);
  CheckZString(*buffer, p, n);
  // The same position serves as the function code's place, so the exception checks meet
  // out-of-range positions too.
  CheckException(*buffer, p);
}

}  // namespace kqvx::fuzz

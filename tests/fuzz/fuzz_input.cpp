/*
 * Draws each choice of a run from the front of the input through Take, which shortens the
 * remaining span; past the end, Byte reads zero and the wider readers build on it.
 */
#include "fuzz/fuzz_input.h"

#include <algorithm>

namespace kqvx::fuzz {

std::uint8_t FuzzInput::Byte() {
  const auto taken = Take(1);
  return taken.empty() ? 0 : taken.front();
}

std::uint16_t FuzzInput::Word() { return static_cast<std::uint16_t>(Byte() << 8 | Byte()); }

std::uint32_t FuzzInput::Word32() { return std::uint32_t{Word()} << 16 | Word(); }

std::int64_t FuzzInput::Between(std::int64_t lo, std::int64_t hi) {
  const auto range = static_cast<std::uint64_t>(hi - lo) + 1;
  // Takes only the bytes the range needs, e.g. Between(-8, 520) spans 529 values, so it reads one
  // Word and reduces it modulo 529.
  const std::uint32_t raw = range <= 0x100 ? Byte() : range <= 0x10000 ? Word() : Word32();
  return lo + static_cast<std::int64_t>(raw % range);
}

std::span<const std::uint8_t> FuzzInput::Take(std::size_t count) {
  const auto taken = bytes_.first(std::min(count, bytes_.size()));
  bytes_ = bytes_.subspan(taken.size());
  return taken;
}

std::span<const std::uint8_t> FuzzInput::Piece(std::size_t maxLength) {
  return Take(static_cast<std::size_t>(Between(0, static_cast<std::int64_t>(maxLength))));
}

int AnyPosition(FuzzInput& input, int span) {
  if (input.Byte() == 0xFF) {
    return static_cast<int>(input.Word32());
  }
  return static_cast<int>(input.Between(-8, span + 8));
}

}  // namespace kqvx::fuzz

#pragma once
// Takes a fuzzer's input apart into the choices of one run. Every input is a
// valid run: once the bytes are used up, each choice reads as zero bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kqvx::fuzz {

class FuzzInput {
 public:
  explicit FuzzInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Empty() const { return bytes_.empty(); }
  std::size_t Left() const { return bytes_.size(); }

  std::uint8_t Byte();
  bool Flag() { return (Byte() & 1) != 0; }
  std::uint16_t Word();
  std::uint32_t Word32();
  // A number from lo to hi, both included (hi - lo below 2^32).
  std::int64_t Between(std::int64_t lo, std::int64_t hi);
  // The next `count` bytes, or as many as are left.
  std::span<const std::uint8_t> Take(std::size_t count);
  // At most `maxLength` bytes, the length chosen first.
  std::span<const std::uint8_t> Piece(std::size_t maxLength);
  std::span<const std::uint8_t> Rest() { return Take(bytes_.size()); }

 private:
  std::span<const std::uint8_t> bytes_;
};

inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A position for a reader: mostly near the buffer, sometimes any int at all.
int AnyPosition(FuzzInput& input, int span);

}  // namespace kqvx::fuzz

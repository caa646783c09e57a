/*
 * Fills a register image for one instrument kind. FillRegisters zeroes it, then writes the main
 * float values, the identification texts, the network, module and internal blocks and the clock.
 * Bytes are packed two to a register, high byte first, and 32-bit values high word first.
 * PutRelayBits and PutClock each write their bytes to two places, while GetRelayBits reads only
 * the copy at 1286.
 */
#include "support/sim_registers.h"

#include <algorithm>
#include <string>

namespace kqvx::test {
namespace {

// Identification as each kind answers it: the name at 1888, the name at 1792
// (its first eight bytes are the type text) and the firmware text at 1808.
struct Identity {
  std::string_view name1888;
  std::string_view name1792;
  std::string_view firmware;
};

Identity IdentityOf(InstrumentKind kind) {
  switch (kind) {
    case InstrumentKind::kKqv3:
      return {"KQV3-400 Main", "KQV3-400 Main", "V3.02 B112"};
    case InstrumentKind::kKqv1:
      return {"", "KQV1-230 Meter", "V1.23 B045"};
    case InstrumentKind::kBoth:
      return {"KQV3-400 Main", "KQV1-230 Meter", "V3.02 B112"};
    case InstrumentKind::kNeither:
      break;
  }
  // kNeither, and any value the switch does not list, get this last identity.
  return {"EM-210 Meter", "EM-210 Meter", "V0.90 B001"};
}

// Data byte `index` of the block from `first`: high byte of its register first.
void PutByte(Registers registers, std::uint16_t first, std::size_t index, std::uint8_t byte) {
  // For example, index 3 from 496 is the low byte of register 497.
  std::uint16_t& word = registers[first + index / 2];
  word = index % 2 == 0 ? static_cast<std::uint16_t>((word & 0x00FF) | byte << 8)
                        : static_cast<std::uint16_t>((word & 0xFF00) | byte);
}

std::uint8_t GetByte(ConstRegisters registers, std::uint16_t first, std::size_t index) {
  const std::uint16_t word = registers[first + index / 2];
  return static_cast<std::uint8_t>(index % 2 == 0 ? word >> 8 : word & 0xFF);
}

void PutBytes(Registers registers, std::uint16_t first, std::span<const std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    PutByte(registers, first, i, bytes[i]);
  }
}

// A text in a field of `width` bytes: fixed texts are padded with blanks,
// zero-terminated ones with zero bytes.
void PutText(Registers registers, std::uint16_t first, std::size_t width, std::string_view text,
             char pad) {
  std::string field(width, pad);
  // A text longer than the field is cut. "V3.02 B112" fills the 10 bytes at 1808 exactly, which is
  // five registers.
  field.replace(0, std::min(text.size(), width), text.substr(0, width));
  PutBytes(registers, first, {reinterpret_cast<const std::uint8_t*>(field.data()), field.size()});
}

void PutFixedText(Registers registers, std::uint16_t first, std::size_t width,
                  std::string_view text) {
  PutText(registers, first, width, text, ' ');
}

void PutZText(Registers registers, std::uint16_t first, std::size_t width, std::string_view text) {
  PutText(registers, first, width, text, '\0');
}

void PutInt32(Registers registers, std::uint16_t first, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  // High word first: 0x12345678 puts 0x1234 at `first` and 0x5678 in the register after it.
  registers[first] = static_cast<std::uint16_t>(bits >> 16);
  registers[first + 1] = static_cast<std::uint16_t>(bits & 0xFFFF);
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

void PutIdentification(InstrumentKind kind, Registers registers) {
  const Identity identity = IdentityOf(kind);
  // The flags follow the texts, so kBoth sets both and kNeither sets neither; only the first eight
  // bytes of the 1792 name are searched.
  const bool kqv3 = Contains(identity.name1888, "KQV3");
  const bool kqv1 = Contains(identity.name1792.substr(0, 8), "KQV1");
  PutFixedText(registers, 1888, 16, identity.name1888);
  if (kqv3) {
    PutFixedText(registers, 1896, 16, "QJ4.20 Temp");
    PutFixedText(registers, 1904, 16, "QJ1.10 Clock");
    PutFixedText(registers, 1912, 16, "QJ12.30 Net");
  }
  PutFixedText(registers, 1792, 16, identity.name1792);
  PutFixedText(registers, 1808, 10, identity.firmware);
  registers[2252] = registers[2261] = kqv3 ? 1 : 0;
  registers[2077] = registers[2086] = kqv1 ? 1 : 0;
}

void PutNetworkBlock(Registers registers) {
  static constexpr std::uint8_t kMac[] = {0x70, 0xB3, 0xD5, 0x0A, 0x1B, 0x2C};
  registers[2356] = 502;
  // Each 16-byte text takes 8 registers, hence 2357, 2365, 2373 and 2381; the 6 MAC bytes take
  // registers 2389 to 2391.
  PutZText(registers, 2357, 16, "192.168.1.50");
  PutZText(registers, 2365, 16, "192.168.1.10");
  PutZText(registers, 2373, 16, "255.255.255.0");
  PutZText(registers, 2381, 16, "192.168.1.1");
  PutBytes(registers, 2389, kMac);
  PutZText(registers, 2393, 32, "KQV-Plant-3");
  // 12 bytes from 2434 end at register 2439, the highest register these blocks write.
  PutZText(registers, 2434, 12, "NM 1.07");
}

// Temperatures of module slot 1 (a "QJ4" module) and the clock's status bytes.
void PutModuleBlocks(Registers registers) {
  static constexpr std::uint8_t kStatus[] = {0x01, 0x00, 0xFF, 0x80};
  registers[1312] = 23;
  registers[1313] = 21;
  for (std::size_t i = 0; i < std::size(kStatus); ++i) {
    // These are bytes 7 to 10 of the block at 496, just past the clock's bytes 0 to 6, so PutClock
    // later leaves them alone.
    PutByte(registers, 496, 7 + i, kStatus[i]);
  }
}

// The KQV1 internal module: utilisation, digital input 1 on, two pulse counters;
// its MAC address sits in the KQV1 network registers.
void PutInternalBlock(Registers registers) {
  static constexpr std::uint8_t kMac[] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  PutFloat(registers, 286, 42.5f);
  // Byte 13 from 286 is the low byte of register 292, clear of the float at 286 to 287 and the
  // clock copy at 288 to 290.
  PutByte(registers, 286, 13, 0x01);
  PutInt32(registers, 294, 12345);
  PutInt32(registers, 296, 678);
  PutBytes(registers, 2101, kMac);
}

}  // namespace

void FillRegisters(InstrumentKind kind, Registers registers) {
  // Zeroing first means every register not written below reads 0, whatever the image held before.
  std::fill(registers.begin(), registers.end(), 0);
  for (std::size_t i = 0; i < kMainValueCount; ++i) {
    PutFloat(registers, static_cast<std::uint16_t>(kMainValueRegister + 2 * i),
             kDefaultMainValues[i]);
  }
  PutIdentification(kind, registers);
  PutNetworkBlock(registers);
  PutModuleBlocks(registers);
  PutInternalBlock(registers);
  // Runs last, so the clock bytes at 496 and 288 come from a default ClockTime.
  PutClock(registers, ClockTime{});
}

void PutFloat(Registers registers, std::uint16_t first, float value) {
  PutInt32(registers, first, std::bit_cast<std::int32_t>(value));
}

float GetFloat(ConstRegisters registers, std::uint16_t first) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(registers[first]) << 16 |
                              registers[first + 1]);
}

void PutRelayBits(Registers registers, std::uint8_t bits) {
  PutByte(registers, 1286, 3, bits);
  // Byte 3 from 1286 is the low byte of 1287, and byte 15 from 286 is the low byte of 293.
  PutByte(registers, 286, 15, bits);
}

std::uint8_t GetRelayBits(ConstRegisters registers) { return GetByte(registers, 1286, 3); }

void PutClock(Registers registers, const ClockTime& clock) {
  // The year is stored as one byte counted from 2000, so only the years 2000 to 2255 fit.
  const std::uint8_t fields[] = {
      static_cast<std::uint8_t>(clock.year - 2000), static_cast<std::uint8_t>(clock.month),
      static_cast<std::uint8_t>(clock.day),         static_cast<std::uint8_t>(clock.hour),
      static_cast<std::uint8_t>(clock.minute),      static_cast<std::uint8_t>(clock.second)};
  PutBytes(registers, 496, fields);
  // The weekday follows at byte 6; the copy at 288 carries only the six date and time bytes.
  PutByte(registers, 496, 6, static_cast<std::uint8_t>(clock.weekday));
  PutBytes(registers, 288, fields);
}

}  // namespace kqvx::test

#pragma once
// The input registers of a simulated KQV instrument: main values, identification
// texts, relay presence, network block, module blocks and clock.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kqvx::test {

// Which identification texts the instrument carries: the name at register 1888
// containing "KQV3", the type text at 1792 containing "KQV1", neither or both.
enum class InstrumentKind { kKqv3, kKqv1, kNeither, kBoth };

constexpr std::size_t kInputRegisterCount = 2560;
constexpr std::uint16_t kMainValueRegister = 6;
constexpr std::size_t kMainValueCount = 35;

// V01 to AEN in register order: volts, amperes, kilowatts, kvar, kVA, power factors,
// hertz and kilowatt-hours. V01 is the single with the bytes 43 66 E0 84 (230.877).
// clang-format off
constexpr std::array<float, kMainValueCount> kDefaultMainValues = {
    std::bit_cast<float>(0x4366E084u), 231.2f, 229.8f,  // V01 V02 V03
    400.1f, 399.6f, 400.5f,                             // V12 V23 V31
    5.12f, 4.87f, 5.03f, 0.21f,                         // I01 I02 I03 I0N
    1.23456f, 1.098f, 1.143f, 3.47556f,                 // P01 P02 P03 P0T
    0.312f, 0.287f, 0.301f, 0.9f,                       // Q01 Q02 Q03 Q0T
    1.274f, 1.135f, 1.182f, 3.591f,                     // S01 S02 S03 S0T
    0.969f, 0.967f, 0.967f, 0.968f,                     // PF01 PF02 PF03 PFT
    50.01f, 230.63f, 400.07f, 5.007f,                   // FRQ VAN VAL IAV
    12345.6f, 12.3f, 2345.6f, 4.5f, 13456.7f};          // IAE EAE IRE ERE AEN
// clang-format on

// The instrument's clock as the clock block (496) and the KQV1 block (288) carry it.
struct ClockTime {
  int year = 2026;
  int month = 3;
  int day = 5;
  int hour = 14;
  int minute = 3;
  int second = 9;
  int weekday = 4;  // 0 Sunday
};

using Registers = std::span<std::uint16_t>;
using ConstRegisters = std::span<const std::uint16_t>;

// Writes every block of an instrument of `kind` (relays off) into `registers`.
void FillRegisters(InstrumentKind kind, Registers registers);

// An IEEE single in two registers, the high half first.
void PutFloat(Registers registers, std::uint16_t first, float value);
float GetFloat(ConstRegisters registers, std::uint16_t first);

// Relay state bits (bit 0 DO1, bit 1 DO2) into the low bytes of 1287 (module block)
// and 293 (internal I/O block).
void PutRelayBits(Registers registers, std::uint8_t bits);
std::uint8_t GetRelayBits(ConstRegisters registers);

void PutClock(Registers registers, const ClockTime& clock);

}  // namespace kqvx::test

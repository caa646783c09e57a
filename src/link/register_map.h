#pragma once
// The instrument's input registers that the link reads, and where in each
// reply's data (data byte k, counted from 0; see DataPos) the link finds what
// it reads. Register numbers are the addresses as the request carries them.

#include <cstdint>

namespace kqvx::link {

inline constexpr std::uint8_t FcReadInputRegisters = 4;
inline constexpr std::uint8_t FcWriteSingleCoil = 5;

struct TRegisterBlock {
  std::uint16_t Start;
  std::uint16_t Quantity;
};

// Every poll.
inline constexpr TRegisterBlock MainValuesBlock{6, 70};
inline constexpr TRegisterBlock Kqv3ModulesBlock{1286, 70};
inline constexpr TRegisterBlock Kqv3ClockBlock{496, 16};
inline constexpr TRegisterBlock Kqv1IoBlock{286, 16};  // also for an instrument of neither type

// Identification.
inline constexpr TRegisterBlock NamesBlock{1888, 40};
inline constexpr TRegisterBlock TypeBlock{1792, 32};
inline constexpr TRegisterBlock Kqv3Do1Block{2252, 1};
inline constexpr TRegisterBlock Kqv3Do2Block{2261, 1};
inline constexpr TRegisterBlock NetworkBlock{2355, 90};
inline constexpr TRegisterBlock Kqv1Do1Block{2077, 1};
inline constexpr TRegisterBlock Kqv1Do2Block{2086, 1};
inline constexpr TRegisterBlock Kqv1MacBlock{2095, 9};  // read over TCP only

// Main values: 35 IEEE singles, value i at data bytes 4i..4i+3.
inline constexpr int MainValueCount = 35;
inline constexpr int MainValueBytes = 4;
static_assert(MainValuesBlock.Quantity * 2 == MainValueCount * MainValueBytes);

// Names block: the main unit's name, then the names of modules 1 to 4.
inline constexpr int NameLength = 16;
inline constexpr int MainUnitNameOffset = 0;
constexpr int ModuleNameOffset(int module) { return NameLength * module; }

// Type block: type text and firmware text; on a KQV1 the main unit's name too.
inline constexpr int TypeTextOffset = 0;
inline constexpr int TypeTextLength = 8;
inline constexpr int Kqv1NameOffset = 0;
inline constexpr int FirmwareOffset = 32;
inline constexpr int FirmwareLength = 10;

// Relay presence registers: the low byte is 1 when the output exists.
inline constexpr int RelayPresentByte = 1;

// Network block of a KQV3.
inline constexpr int NetPortOffset = 2;
inline constexpr int NetIpOffset = 4;
inline constexpr int NetRemoteIpOffset = 20;
inline constexpr int NetSubnetOffset = 36;
inline constexpr int NetGatewayOffset = 52;
inline constexpr int NetAddressLength = 16;
inline constexpr int NetMacOffset = 68;
inline constexpr int NetSsidOffset = 76;
inline constexpr int NetSsidLength = 32;
inline constexpr int NetFirmwareOffset = 158;
inline constexpr int NetFirmwareLength = 12;

// MAC block of a KQV1.
inline constexpr int Kqv1MacOffset = 12;

inline constexpr int MacLength = 6;

// Relay state bits (bit 0 DO1, bit 1 DO2) in the module replies.
inline constexpr int Kqv3RelayBitsByte = 3;   // low byte of register 1287
inline constexpr int Kqv1RelayBitsByte = 15;  // low byte of register 293

// Of the clock reply only the first bytes are kept.
inline constexpr int ClockBlockLength = 20;

}  // namespace kqvx::link

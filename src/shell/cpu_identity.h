#pragma once
// The processor's vendor and brand as the processor names them itself.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kqvx::shell {

struct TCpuIdRegisters {
  std::uint32_t Eax = 0;
  std::uint32_t Ebx = 0;
  std::uint32_t Ecx = 0;
  std::uint32_t Edx = 0;
};

// The processor identification instruction for `leaf` (ECX is not set: the
// leaves used here do not read it). All zero on processors without it.
TCpuIdRegisters CpuId(std::uint32_t leaf);

using CpuIdFunction = std::function<TCpuIdRegisters(std::uint32_t leaf)>;

// At most 12 and 48 characters; empty until ReadCpuIdentity first runs.
// GUI thread only.
extern std::string CpuVendor;
extern std::string CpuBrand;

// Sets CpuVendor and CpuBrand, trimmed of blanks, control characters and zero
// bytes at both ends. The brand is empty on a processor without the brand leaves.
void ReadCpuIdentity();
// The same over the given instruction (tests hand in register contents).
void ReadCpuIdentity(const CpuIdFunction& cpuId);

}  // namespace kqvx::shell

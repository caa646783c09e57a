#include "shell/cpu_identity.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "shell/text_bounds.h"

namespace kqvx::shell {

std::string CpuVendor;
std::string CpuBrand;

namespace {

constexpr std::uint32_t kHighestExtendedLeaf = 0x80000000;
constexpr std::uint32_t kFirstBrandLeaf = 0x80000002;
constexpr std::uint32_t kLastBrandLeaf = 0x80000004;

// A register's four bytes from its lowest byte up.
void AppendBytes(std::string& text, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    text += static_cast<char>((value >> shift) & 0xFF);
  }
}

// The brand leaves are asked only when the processor says it has them: on one
// without, they would answer with whatever another leaf holds.
std::string BrandOf(const CpuIdFunction& cpuId) {
  if (cpuId(kHighestExtendedLeaf).Eax < kLastBrandLeaf) return {};
  std::string brand;
  for (std::uint32_t leaf = kFirstBrandLeaf; leaf <= kLastBrandLeaf; ++leaf) {
    const TCpuIdRegisters r = cpuId(leaf);
    for (std::uint32_t value : {r.Eax, r.Ebx, r.Ecx, r.Edx}) AppendBytes(brand, value);
  }
  return brand;
}

}  // namespace

TCpuIdRegisters CpuId(std::uint32_t leaf) {
  TCpuIdRegisters r;
#if defined(__x86_64__) || defined(__i386__)
  __cpuid(leaf, r.Eax, r.Ebx, r.Ecx, r.Edx);
#else
  static_cast<void>(leaf);
#endif
  return r;
}

void ReadCpuIdentity() { ReadCpuIdentity(CpuId); }

void ReadCpuIdentity(const CpuIdFunction& cpuId) {
  const TCpuIdRegisters basic = cpuId(0);
  std::string vendor;
  for (std::uint32_t value : {basic.Ebx, basic.Edx, basic.Ecx}) AppendBytes(vendor, value);
  // 12 and 48 bytes at most, as the registers hold no more.
  CpuVendor = TrimBlanks(vendor);
  CpuBrand = TrimBlanks(BrandOf(cpuId));
}

}  // namespace kqvx::shell

/*
 * Tests ReadCpuIdentity against a fake processor and the real one, then the readers of the
 * desktop, session, kernel and C library. The fake answers from a map of leaves filled from text,
 * so each case states vendor and brand as characters. ReadCpuIdentity leaves its results in
 * shell::CpuVendor and shell::CpuBrand, which each call overwrites. The kernel test expects a
 * Linux x86_64 machine.
 */
#include "shell/system_info.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "scoped_environment.h"
#include "shell/cpu_identity.h"

namespace kqvx::test {
namespace {

using shell::TCpuIdRegisters;

// Four bytes of text as the processor holds them in a register, lowest first.
std::uint32_t Word(std::string_view four) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // Example: "abcd" gives 0x64636261, 'a' in the lowest byte; the unsigned char cast keeps a
    // byte above 0x7F from sign-extending into the higher bytes.
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(four[i])) << (8 * i);
  }
  return value;
}

TCpuIdRegisters Registers(std::string_view sixteen) {
  // Sixteen characters fill the four registers in order, four to each.
  return {Word(sixteen.substr(0, 4)), Word(sixteen.substr(4, 4)), Word(sixteen.substr(8, 4)),
          Word(sixteen.substr(12, 4))};
}

// A processor that answers with the given vendor, highest extended leaf and
// brand, and notes the leaves it was asked for.
struct FakeProcessor {
  std::map<std::uint32_t, TCpuIdRegisters> leaves;
  std::set<std::uint32_t> asked;

  FakeProcessor(std::string_view vendor, std::uint32_t highestExtended, std::string_view brand) {
    // The first register gives the highest basic leaf; the vendor's characters 0-3, 8-11 and 4-7
    // go into the second, third and fourth registers, so the reader must join them in second,
    // fourth, third order to get the text back.
    leaves[0] = {0x16, Word(vendor.substr(0, 4)), Word(vendor.substr(8, 4)),
                 Word(vendor.substr(4, 4))};
    leaves[0x80000000] = {highestExtended, 0, 0, 0};
    // Leaves 0x80000002 to 0x80000004 carry sixteen brand characters each, 48 in all.
    for (std::uint32_t i = 0; i < 3; ++i)
      leaves[0x80000002 + i] = Registers(brand.substr(16 * i, 16));
  }

  TCpuIdRegisters operator()(std::uint32_t leaf) {
    asked.insert(leaf);
    // operator[] answers a leaf never filled with zeroed registers and adds it to the map; asked
    // records every leaf requested.
    return leaves[leaf];
  }
};

std::string Padded(std::string text, char fill) {
  // Brings a brand to the 48 bytes its three leaves hold, filling with the given byte.
  text.resize(48, fill);
  return text;
}

TEST(CpuIdentityTest, VendorAndBrandTrimmedFromTheRegisters) {
  using namespace std::string_literals;
  struct Case {
    std::string vendor;
    std::uint32_t highestExtended;
    std::string brand;
    std::string expectedVendor;
    std::string expectedBrand;
  };
  const std::string full(48, 'X');
  // The rows pin the trimming: bytes up to the blank, zero bytes and tabs included, go from both
  // ends, while inner zero bytes and tabs and a trailing 0x7F stay; a brand with no padding comes
  // back whole.
  const std::vector<Case> cases{
      {"GenuineIntel", 0x80000008, Padded("       Intel(R) Xeon(R) CPU @ 2.20GHz", '\0'),
       "GenuineIntel", "Intel(R) Xeon(R) CPU @ 2.20GHz"},
      {"AuthenticAMD", 0x80000004, Padded("AMD EPYC 7B13 64-Core Processor", ' '), "AuthenticAMD",
       "AMD EPYC 7B13 64-Core Processor"},
      {"VIA VIA\0\0\0\0 "s, 0x80000004, full, "VIA VIA", full},
      {" \t\0Odd\0Name\0"s, 0x80000004, Padded("\x01\x02 Brand\tin\0 it \x7F"s, '\0'), "Odd\0Name"s,
       "Brand\tin\0 it \x7F"s},
  };
  for (const Case& c : cases) {
    FakeProcessor processor(c.vendor, c.highestExtended, c.brand);
    shell::ReadCpuIdentity(std::ref(processor));
    EXPECT_EQ(shell::CpuVendor, c.expectedVendor);
    EXPECT_EQ(shell::CpuBrand, c.expectedBrand);
  }
}

// Without the brand leaves the brand is empty, whatever those would answer.
TEST(CpuIdentityTest, BrandLeavesAskedOnlyWhenPresent) {
  // 0x80000003 is still too low: the brand needs all three of 0x80000002 to 0x80000004, so it is
  // read only once the highest extended leaf reaches 0x80000004.
  for (std::uint32_t highest : {0u, 0x16u, 0x80000001u, 0x80000003u}) {
    FakeProcessor processor("GenuineIntel", highest, std::string(48, 'G'));
    shell::ReadCpuIdentity(std::ref(processor));
    EXPECT_EQ(shell::CpuVendor, "GenuineIntel");
    EXPECT_EQ(shell::CpuBrand, "") << highest;
    EXPECT_EQ(processor.asked, (std::set<std::uint32_t>{0, 0x80000000})) << highest;
  }
}

TEST(CpuIdentityTest, ThisProcessor) {
  shell::ReadCpuIdentity();
  // Only lengths are checked, since the real answers depend on the machine.
  EXPECT_EQ(shell::CpuVendor.size(), 12u) << shell::CpuVendor;
  EXPECT_LE(shell::CpuBrand.size(), 48u);
}

TEST(SystemInfoTest, DesktopAndSessionFromTheEnvironment) {
  ScopedEnvironment environment;
  environment.Set("XDG_CURRENT_DESKTOP", "XFCE");
  environment.Set("XDG_SESSION_TYPE", "x11");
  EXPECT_EQ(shell::CurrentDesktop(), "XFCE");
  EXPECT_EQ(shell::SessionType(), "x11");
  // Passing nullopt removes the variable, and an absent variable reads as empty.
  environment.Set("XDG_CURRENT_DESKTOP", std::nullopt);
  environment.Set("XDG_SESSION_TYPE", std::nullopt);
  EXPECT_EQ(shell::CurrentDesktop(), "");
  EXPECT_EQ(shell::SessionType(), "");
}

TEST(SystemInfoTest, KernelAndCLibrary) {
  const shell::TKernelIdentity kernel = shell::ReadKernelIdentity();
  EXPECT_EQ(kernel.SystemName, "Linux");
  EXPECT_FALSE(kernel.Release.empty());
  EXPECT_EQ(kernel.Machine, "x86_64");
  EXPECT_FALSE(shell::LibcVersion().empty());
}

}  // namespace
}  // namespace kqvx::test

#pragma once
// Reading the registers that libmodbus returned the way the program reads them:
// data byte k is byte k of the block, each register high byte first.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kqvx::test {

inline std::uint8_t DataByte(const std::vector<std::uint16_t>& registers, std::size_t k) {
  const std::uint16_t word = registers.at(k / 2);
  return static_cast<std::uint8_t>(k % 2 == 0 ? word >> 8 : word & 0xFF);
}

inline std::string DataText(const std::vector<std::uint16_t>& registers, std::size_t first,
                            std::size_t count) {
  std::string text;
  for (std::size_t k = first; k < first + count; ++k) {
    text.push_back(static_cast<char>(DataByte(registers, k)));
  }
  return text;
}

inline float DataFloat(const std::vector<std::uint16_t>& registers, std::size_t firstRegister) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(registers.at(firstRegister)) << 16 |
                              registers.at(firstRegister + 1));
}

}  // namespace kqvx::test

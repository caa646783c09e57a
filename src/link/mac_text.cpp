/*
 * Builds both MAC texts from one joiner that renders each byte with a given formatter and puts a
 * separator only between bytes.
 */
#include "link/mac_text.h"

#include <string_view>

#include "link/num_text.h"

namespace kqvx::link {
namespace {

std::string JoinBytes(const TMacAddress& mac, std::string (*byteText)(std::uint8_t),
                      std::string_view separator) {
  std::string text;
  for (const std::uint8_t byte : mac) {
    // The separator goes before every byte but the first, so six bytes give five separators.
    if (!text.empty()) {
      text += separator;
    }
    text += byteText(byte);
  }
  return text;
}

}  // namespace

std::string MacHexText(const TMacAddress& mac) { return JoinBytes(mac, ByteToHex2, ":"); }

std::string MacText(const TMacAddress& mac) {
  return MacHexText(mac) + "  (" + JoinBytes(mac, ByteToDec3, "-") + ")";
}

}  // namespace kqvx::link

/*
 * Turns a port text into a TCP port number. Text made only of decimal digits is parsed as a number
 * and kept only when it lies from 1 to 65535. Any other text, the empty text included, is looked
 * up as a TCP service name in the system's service database.
 */
#include "platform/tcp_port_number.h"

#include <netdb.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>

namespace kqvx::platform {
namespace {

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isdigit(c) != 0;
  });
}

std::optional<std::uint16_t> ServicePort(const std::string& name) {
  servent entry{};
  servent* found = nullptr;
  std::array<char, 1024> buffer{};
  // A non-zero return is a lookup failure, and a null `found` means no entry; `s_port` holds the
  // port in network byte order.
  if (::getservbyname_r(name.c_str(), "tcp", &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->s_port == 0) {
    return std::nullopt;
  }
  return ntohs(static_cast<std::uint16_t>(found->s_port));
}

}  // namespace

std::optional<std::uint16_t> TcpPortNumber(const std::string& text) {
  if (!AllDigits(text)) {
    return ServicePort(text);
  }
  unsigned long number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // For example, "99999" parses but exceeds 65535 and "0" is refused. A run of digits too long for
  // unsigned long fails in from_chars itself.
  if (error != std::errc{} || number == 0 || number > std::numeric_limits<std::uint16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(number);
}

}  // namespace kqvx::platform

/*
 * Maps DOS port names to device files, and device paths to lock-file paths, by string work alone.
 */
#include "platform/device_path.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace kqvx::platform {
namespace {

bool StartsWithCom(std::string_view path) {
  constexpr std::string_view kCom = "COM";
  // At least one character must follow "COM", so a bare "com" stays a path; each letter is
  // upper-cased before it is compared.
  return path.size() > kCom.size() &&
         std::equal(kCom.begin(), kCom.end(), path.begin(), [](char expected, char actual) {
           return std::toupper(static_cast<unsigned char>(actual)) == expected;
         });
}

}  // namespace

std::string ResolveDevicePath(std::string_view path) {
  if (!StartsWithCom(path)) {
    return std::string(path);
  }
  const std::string_view digits = path.substr(3);
  unsigned number = 0;
  const char* last = digits.data() + digits.size();
  const auto [end, error] = std::from_chars(digits.data(), last, number);
  // Trailing text, a sign, overflow or port 0 leave the path as it was given, so "COM3x", "COM-1"
  // and "COM0" are not mapped.
  if (error != std::errc() || end != last || number == 0) {
    return std::string(path);
  }
  return "/dev/ttyS" + std::to_string(number - 1);
}

std::string LockFilePath(std::string_view devicePath) {
  const auto slash = devicePath.rfind('/');
  const std::string_view name =
      slash == std::string_view::npos ? devicePath : devicePath.substr(slash + 1);
  return "/var/lock/LCK.." + std::string(name);
}

}  // namespace kqvx::platform

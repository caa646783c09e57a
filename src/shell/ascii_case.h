#pragma once
// Letter case of the letters a to z only: the program reads no locale, and
// option names, version keys and system files are plain ASCII where it matters.

#include <algorithm>
#include <string_view>

namespace kqvx::shell {

inline char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, LowerAscii, LowerAscii);
}

// Orders texts as if their letters were all small: a map with it finds a key
// in any letter case.
struct LessIgnoringCase {
  bool operator()(std::string_view a, std::string_view b) const {
    return std::ranges::lexicographical_compare(a, b, {}, LowerAscii, LowerAscii);
  }
};

}  // namespace kqvx::shell

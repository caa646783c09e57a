/*
 * Trims and bounds texts by bytes; a cut steps back over UTF-8 continuation bytes.
 */
#include "shell/text_bounds.h"

namespace kqvx::shell {
namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool ContinuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string CutAtLimit(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t end = limit;
  while (end > 0 && ContinuesCharacter(text[end])) --end;
  return std::string(text.substr(0, end));
}

}  // namespace kqvx::shell

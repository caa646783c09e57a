/*
 * Finds options by scanning the arguments from the last to the second, so the last matching
 * occurrence wins. The letter is searched before the long name, and only when the letter is absent
 * does the name count. Matching ignores ASCII case. Both "-" and "--" prefixes are accepted for
 * either form, and in the "--" form the name ends at the first "=".
 */
#include "shell/command_line.h"

#include <utility>

#include "shell/ascii_case.h"

namespace kqvx::shell {

namespace {

bool IsLongForm(std::string_view argument) { return argument.starts_with("--"); }

// "-word", "--word" or "--word=anything".
bool Names(std::string_view argument, std::string_view word) {
  if (argument.size() < 2 || argument.front() != '-') return false;
  if (!IsLongForm(argument)) return EqualsIgnoringCase(argument.substr(1), word);
  std::string_view longName = argument.substr(2);
  // For example, "--port=COM1" gives "port=COM1", which is cut at "=" to "port". Without "=", find
  // gives npos and the whole rest is compared.
  return EqualsIgnoringCase(longName.substr(0, longName.find('=')), word);
}

}  // namespace

CommandLine::CommandLine(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

std::optional<std::size_t> CommandLine::FindLast(std::string_view word) const {
  // `i` runs from the size down to 2, so index 0, the program path, is never tested.
  for (std::size_t i = arguments_.size(); i > 1; --i) {
    if (Names(arguments_[i - 1], word)) return i - 1;
  }
  return std::nullopt;
}

std::optional<std::size_t> CommandLine::FindOption(char letter, std::string_view name) const {
  std::optional<std::size_t> hit = FindLast(std::string_view(&letter, 1));
  return hit ? hit : FindLast(name);
}

bool CommandLine::OptionPresent(char letter, std::string_view name) const {
  return FindOption(letter, name).has_value();
}

std::string CommandLine::OptionValue(char letter, std::string_view name) const {
  std::optional<std::size_t> hit = FindOption(letter, name);
  if (!hit) return {};
  const std::string& argument = arguments_[*hit];
  if (IsLongForm(argument)) {
    std::size_t equals = argument.find('=');
    return equals == std::string::npos ? std::string() : argument.substr(equals + 1);
  }
  std::size_t next = *hit + 1;
  // In "-b -x", "-b" has no value. Any next argument that starts with "-" is never taken as a
  // value, a negative number included.
  if (next >= arguments_.size() || arguments_[next].starts_with('-')) return {};
  return arguments_[next];
}

}  // namespace kqvx::shell

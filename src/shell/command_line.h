#pragma once
// The program's arguments as options: "-x value", "-name value", "--name" and
// "--name=value", letters a to z in either case.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kqvx::shell {

class CommandLine {
 public:
  // The arguments as the process has them once the toolkit has taken its own;
  // the first, the program path, never counts.
  explicit CommandLine(std::vector<std::string> arguments);

  // The value of the occurrence that counts: after "=" in the long form, else the
  // next argument unless it begins with "-"; empty when absent or without value.
  std::string OptionValue(char letter, std::string_view name) const;
  bool OptionPresent(char letter, std::string_view name) const;

 private:
  // Any writing of the letter counts before any writing of the name, the last first.
  std::optional<std::size_t> FindOption(char letter, std::string_view name) const;
  std::optional<std::size_t> FindLast(std::string_view word) const;

  std::vector<std::string> arguments_;
};

}  // namespace kqvx::shell

#pragma once
// The operating system's name for the About box.

#include <string>

namespace kqvx::shell {

// The PRETTY_NAME of "/etc/os-release" when that file exists, else the first
// line of "/etc/issue" and a blank, each without its "\n" and "\l" escapes and
// line ends. Never fails: what cannot be read counts as empty.
std::string OsPrettyName();
// The same over the given files in place of the system's (tests).
std::string OsPrettyName(const std::string& osReleasePath, const std::string& issuePath);

}  // namespace kqvx::shell

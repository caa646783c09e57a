#pragma once
// The process environment as texts.

#include <string>

namespace kqvx::shell {

// The value of the variable `name`, empty when it is not set.
std::string EnvironmentValue(const char* name);

}  // namespace kqvx::shell

/*
 * Reads one environment variable with getenv, giving an empty string when it is unset.
 */
#include "shell/environment.h"

#include <cstdlib>

namespace kqvx::shell {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace kqvx::shell

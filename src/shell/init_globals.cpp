#include "shell/settings.h"

namespace kqvx::shell {

// Apart from the rest so that code without the clock can take the defaults.
void InitGlobals() {
  StartTime = platform::DateTime::Now();
  InitDefaults();
}

}  // namespace kqvx::shell

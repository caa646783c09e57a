#include "platform/clock.h"
#include "platform/gui/application.h"
#include "shell/settings.h"

namespace kqvx::shell {

void Delay(std::uint32_t ms) {
  const std::int64_t deadline = platform::MonotonicMs() + (ms == 0 ? 1 : ms);
  // At least one pass, so even a wait of 0 handles what is pending.
  do {
    platform::gui::Application::Instance().ProcessMessages();
    platform::SleepMs(1);
  } while (platform::MonotonicMs() <= deadline);
}

}  // namespace kqvx::shell

#include "shell/device_event.h"

namespace kqvx::shell {

std::atomic<platform::gui::WindowHandle> FormHandle{0};

void PostDeviceEvent(std::int64_t code, std::int64_t arg) {
  // Posting to handle 0 drops the message: nobody listens once the window has closed.
  platform::gui::Application::Instance().Post(FormHandle.load(), WM_DEVICEEVENT, code, arg);
}

}  // namespace kqvx::shell

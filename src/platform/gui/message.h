#pragma once
// A window message: the handle of the window it goes to, its number and two
// integer parameters.

#include <cstdint>
#include <functional>

namespace kqvx::platform::gui {

using WindowHandle = std::uintptr_t;

struct Message {
  WindowHandle target = 0;
  std::uint32_t msg = 0;
  std::int64_t wParam = 0;
  std::int64_t lParam = 0;
};

using MessageHandler = std::function<void(const Message&)>;

}  // namespace kqvx::platform::gui

#pragma once
// Calls from GTK into the program's handlers. An exception must never unwind
// through GTK's C code: it stops here, is reported on stderr and, while the
// toolkit runs, shown in an error box; then the program goes on.

#include <string_view>
#include <utility>

namespace kqvx::platform::gui {

// Inside a catch block: reports the exception being handled.
void ReportHandlerError(std::string_view where) noexcept;

template <class Fn>
void CallHandler(std::string_view where, Fn&& fn) noexcept {
  try {
    fn();
  } catch (...) {
    ReportHandlerError(where);
  }
}

// Runs `handler` when it is set.
template <class Handler, class... Args>
void CallIfSet(std::string_view where, const Handler& handler, Args&&... args) noexcept {
  if (handler) {
    CallHandler(where, [&] { handler(std::forward<Args>(args)...); });
  }
}

}  // namespace kqvx::platform::gui

#pragma once
// Calls whose exceptions must go no further: a thread body (an escaping
// exception would end the process) and handlers called from the toolkit's C
// code (an exception must not unwind through it). The error is reported on
// stderr and the program goes on.

#include <string>
#include <string_view>

namespace kqvx::platform {

// Inside a catch block: the text of the exception being handled.
std::string CurrentExceptionText();

// Inside a catch block: writes the exception being handled to stderr.
void ReportCurrentException(std::string_view where) noexcept;

template <class Fn>
void CallGuarded(std::string_view where, Fn&& fn) noexcept {
  try {
    fn();
  } catch (...) {
    ReportCurrentException(where);
  }
}

}  // namespace kqvx::platform

/*
 * Reports the exception being handled on stderr as a place and a text; if building the text
 * throws, a fixed text is reported instead.
 */
#include "platform/guarded_call.h"

#include <cstdio>
#include <exception>

namespace kqvx::platform {
namespace {

void Report(std::string_view where, std::string_view what) noexcept {
  std::fprintf(stderr, "kqvx: %.*s: unhandled exception: %.*s\n", static_cast<int>(where.size()),
               where.data(), static_cast<int>(what.size()), what.data());
}

}  // namespace

std::string CurrentExceptionText() {
  try {
    // Rethrows the handled exception to read it, so this works only inside a catch block.
    throw;
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown error";
  }
}

void ReportCurrentException(std::string_view where) noexcept {
  try {
    Report(where, CurrentExceptionText());
  } catch (...) {
    Report(where, "unknown error");  // the text itself could not be made
  }
}

}  // namespace kqvx::platform

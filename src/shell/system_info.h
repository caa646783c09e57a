#pragma once
// What the About box tells of the machine besides the processor and the
// operating system's name: the desktop, the C library in use and the kernel.
// Read afresh at each call.

#include <string>

namespace kqvx::shell {

// XDG_CURRENT_DESKTOP and XDG_SESSION_TYPE, empty when not set.
std::string CurrentDesktop();
std::string SessionType();

// The version the C library in use reports.
std::string LibcVersion();

// The kernel's identification, as uname gives it; all empty when the call fails.
struct TKernelIdentity {
  std::string SystemName;
  std::string Release;
  std::string Machine;
};
TKernelIdentity ReadKernelIdentity();

}  // namespace kqvx::shell

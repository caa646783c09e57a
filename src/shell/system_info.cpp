/*
 * Reads the desktop and session names from the environment, the C library version from glibc and
 * the kernel's names from uname; nothing is cached.
 */
#include "shell/system_info.h"

#include <gnu/libc-version.h>
#include <sys/utsname.h>

#include "shell/environment.h"

namespace kqvx::shell {

std::string CurrentDesktop() { return EnvironmentValue("XDG_CURRENT_DESKTOP"); }

std::string SessionType() { return EnvironmentValue("XDG_SESSION_TYPE"); }

std::string LibcVersion() { return gnu_get_libc_version(); }

TKernelIdentity ReadKernelIdentity() {
  utsname names{};
  if (uname(&names) != 0) return {};
  return {names.sysname, names.release, names.machine};
}

}  // namespace kqvx::shell

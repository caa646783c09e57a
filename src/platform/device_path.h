#pragma once
// Names around a serial device: the DOS-style port names people still type,
// and the UUCP lock file that marks a device as taken.

#include <string>
#include <string_view>

namespace kqvx::platform {

// "COMn" in any letter case, n a whole number from 1, names /dev/ttyS(n - 1):
// "COM3" -> "/dev/ttyS2". Every other path is returned as it is.
std::string ResolveDevicePath(std::string_view path);

// The lock file of a device: "/var/lock/LCK.." + the device file's name,
// "/dev/ttyUSB1" -> "/var/lock/LCK..ttyUSB1".
std::string LockFilePath(std::string_view devicePath);

}  // namespace kqvx::platform

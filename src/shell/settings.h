#pragma once
// The settings and the program-wide state that every part reads from the first
// moment: defaults here, overrides from the command line only; nothing is saved.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/date_time.h"

namespace kqvx::shell {

struct TSettings {
  std::atomic<std::uint8_t> DeviceAddress{1};  // also changed online by the window
  std::int32_t SavePeriodS = 10;               // -1 disables saving
  std::string WindowTitle;
  std::string DeviceHost;
  std::string TcpPort;
  std::string SerialDevice;
  std::int32_t BaudRate = 9600;
  std::int32_t DataBits = 8;
  char Parity = 'N';
  std::int32_t StopBitsCode = 0;  // 0 one, 1 one and a half, 2 two stop bits
  bool RtuMode = false;
  std::int32_t PollDelayMs = 850;
};

extern TSettings Settings;
extern platform::DateTime StartTime;
extern std::string HelpText;

// The lock held while DataFolder, or the instrument's main-unit and module names,
// are replaced or copied: the polling thread writes them while the GUI thread and
// the log writer read them at moments of their own.
std::mutex& SharedTextLock();

// The folder of the measurement files, ending in "/". Readers always get the
// whole old or the whole new text.
std::string DataFolder();
void SetDataFolder(const std::string& folder);
// True when DataFolder is `folder`; compared under the lock, nothing copied.
bool DataFolderIs(std::string_view folder);

// The user's home folder + "Documents/".
std::string DocumentsFolder();
// The folder that holds the data folders of all instruments, ending in "/".
std::string VendorFolder();

// Gives StartTime, DataFolder, the settings and HelpText their first values.
void InitGlobals();
// InitGlobals without the clock: DataFolder, then the settings, then HelpText.
void InitDefaults();
// Gives every field of `settings` its default.
void SetDefaultSettings(TSettings& settings);

// Test seam: the next DocumentsFolder() looks at the environment again.
void ForgetHomeFolderForTest();

// GUI thread: waits `ms` milliseconds (0 counts as 1) while window messages
// keep being handled; handles them at least once.
void Delay(std::uint32_t ms);

}  // namespace kqvx::shell

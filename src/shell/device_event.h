#pragma once
// The one window message by which the link, the log writer and the program entry
// report to the main window: an event code and one integer argument.

#include <atomic>
#include <cstdint>

#include "platform/gui/application.h"

namespace kqvx::shell {

inline constexpr std::uint32_t WM_USER = 1024;
inline constexpr std::uint32_t WM_DEVICEEVENT = WM_USER + 5;  // 1029

enum TDeviceEvent : std::int64_t {
  evValuesReady = 1,
  evModulesReady = 2,
  evInternalIoReady = 3,
  evInstrumentKind = 20,
  evNetworkInfoReady = 30,
  evDO1Present = 41,
  evDO2Present = 42,
  evLogWriterBusy = 50,
  evLogWriteStarted = 51,
  evActivity = 60,
  evDisconnected = 70,
  evConnected = 71,
  evLinkStarting = 72,
  evShowMainUnit = 73,
  evReceiveResult = 77,
  evSendResult = 78,
  evConnectRequest = 81,
  evDisconnectRequest = 82,
  evRestoreCountdown = 87,
  evMinimizeRequest = 91,
  evNoCommRequest = 92,
  evGraphCursor = 501,
};

// The main window's handle; 0 before it exists and after it has closed.
extern std::atomic<platform::gui::WindowHandle> FormHandle;

// Posts WM_DEVICEEVENT to FormHandle from any thread; dropped while it is 0.
void PostDeviceEvent(std::int64_t code, std::int64_t arg);

}  // namespace kqvx::shell

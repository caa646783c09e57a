#pragma once
// What identification learns of the instrument, shared by the polling thread
// (writer), the window and the log writer (readers). Every field is copied in
// and out under shell::SharedTextLock(), so a reader sees one identification's
// texts whole, and the log writer may take the names under the same lock.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kqvx::link {

// The argument of evInstrumentKind.
enum TInstrumentKind : std::int32_t {
  ikUnknown = 0,
  ikKQV1 = 1,
  ikKQV3 = 3,
};

inline constexpr int ModuleCount = 4;

struct TInstrumentInfo {
  std::string FirmwareText;  // type text "." firmware text
  std::string MacText;       // KQV1: "00:1A:2B:3C:4D:5E  (000-026-043-060-077-094)"
  std::string MainUnitName;
  std::array<std::string, ModuleCount> ModuleName;  // [0] is module 1
  // The network module of a KQV3.
  std::int32_t NetPort = 0;
  std::string NetIp;
  std::string NetRemoteIp;
  std::string NetSubnet;
  std::string NetGateway;
  std::string NetMac;  // "70:B3:D5:0A:1B:2C"
  std::string NetSsid;
  std::string NetFirmware;
};

// A copy of the texts as they stand.
TInstrumentInfo InstrumentInfo();
// True when the main-unit and module names are those of `names`; compared
// under the lock, nothing copied.
bool HasInstrumentNames(const TInstrumentInfo& names);
// Changes the texts in one step; a polling thread whose link the window has
// left behind changes nothing (StoreForLink). `edit` runs under
// shell::SharedTextLock(), so it must not read DataFolder() or anything else
// guarded by that lock.
void EditInstrumentInfo(const std::function<void(TInstrumentInfo&)>& edit);

}  // namespace kqvx::link

// Identification over replies the fuzzer writes, over TCP or RTU framing: it
// reads nothing outside a reply buffer, chooses the instrument's kind and
// folder by the texts it read, and keeps every text within its field.

#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/scripted_transport.h"
#include "link/identify_instrument.h"
#include "link/instrument_info.h"
#include "link/register_map.h"
#include "shell/settings.h"

namespace kqvx::fuzz {
namespace {

bool Within(const std::string& text, int length) {
  return text.size() <= static_cast<std::size_t>(length);
}

// A MAC text is either absent or exactly its full length, never cut short.
bool IsMacText(const std::string& text, std::size_t length) {
  return text.empty() || text.size() == length;
}

void CheckTexts(const link::TInstrumentInfo& info) {
  Require(Within(info.MainUnitName, link::NameLength), "main unit name within its field");
  for (const std::string& name : info.ModuleName) {
    Require(Within(name, link::NameLength), "module names within their field");
  }
  // The firmware text either is empty or holds a '.', and is no longer than the type text, one
  // separator and the firmware text together.
  Require(Within(info.FirmwareText, link::TypeTextLength + 1 + link::FirmwareLength) &&
              (info.FirmwareText.empty() || info.FirmwareText.find('.') != std::string::npos),
          "type text, '.', firmware text, or nothing without a reply");
  for (const std::string* address : {&info.NetIp, &info.NetRemoteIp, &info.NetSubnet,
                                     &info.NetGateway}) {
    Require(Within(*address, link::NetAddressLength), "network addresses within their field");
  }
  Require(Within(info.NetSsid, link::NetSsidLength) &&
              Within(info.NetFirmware, link::NetFirmwareLength),
          "network texts within their field");
  // The lengths 17 and 44 are the whole widths these texts must have when not empty.
  Require(IsMacText(info.NetMac, 17) && IsMacText(info.MacText, 44), "MAC texts whole");
}

bool EndsWith(std::string_view text, std::string_view end) { return text.ends_with(end); }

}  // namespace

void RunTarget(FuzzInput& input) {
  // The first input byte chooses RTU or TCP framing; every following byte scripts the replies, and
  // the log lines are dropped.
  ScriptedTransport transport(input, input.Flag(), [](const std::string&) {});
  ScriptedLink link(transport);
  // The instrument info and the data folder are shared across runs, so both are reset first;
  // otherwise a previous input's identification would leak into the checks below.
  link::EditInstrumentInfo([](link::TInstrumentInfo& info) { info = {}; });
  shell::SetDataFolder("");
  link::IdentifyInstrument(link);

  const link::TInstrumentInfo info = link::InstrumentInfo();
  CheckTexts(info);
  // KQV1 is recognised by its type text within the firmware text, KQV3 by the flag the
  // identification left in the transport state.
  const bool kqv1 = info.FirmwareText.find("KQV1") != std::string::npos;
  const bool kqv3 = transport.State().IsKQV3;
  const std::string folder = shell::DataFolder();
  // KQV1 is tested first, so a reply set showing both kinds must lead to the KQV1 folder.
  if (kqv1) {
    Require(EndsWith(folder, "KQV1/host/"), "a KQV1 type text chooses the KQV1 folder");
  } else if (kqv3) {
    Require(EndsWith(folder, "KQV3/host/") && info.MainUnitName.find("KQV3") != std::string::npos,
            "a KQV3 name chooses the KQV3 folder");
  } else {
    Require(folder.empty(), "no folder for an instrument of neither kind");
  }
  // Names (and the KQV3 steps), type (and the KQV1 steps).
  const std::size_t requests = 2 + (kqv3 ? 3 : 0) + (kqv1 ? 3 : 0);
  // Replies records each reply the transport served, so a request count off by one breaks this.
  Require(transport.Replies().size() == requests, "one reply read per request");
}

}  // namespace kqvx::fuzz

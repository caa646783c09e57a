#include "link/identify_instrument.h"

#include <string>
#include <string_view>

#include "link/instrument_folder.h"
#include "link/instrument_info.h"
#include "link/link_events.h"
#include "link/mac_text.h"
#include "link/reply_readers.h"
#include "shell/device_event.h"
#include "shell/settings.h"

namespace kqvx::link {
namespace {

// Reads of data byte `k` onwards of the last reply. A reply that did not come
// whole, is another request's or is an exception reply reads as zero bytes, as
// nothing: its texts are empty, not whatever an earlier reply left behind.
class LastReply {
 public:
  explicit LastReply(InstrumentLink& link) : transport_(link.LinkTransport()) {}

  bool CarriesData() const { return ReplyCarriesData(transport_); }

  std::uint8_t Byte(int k) const { return Buffer().At(transport_.DataPos(k)); }
  std::string Fixed(int k, int length) const {
    return ReadFixedString(Buffer(), transport_.DataPos(k), length);
  }
  std::string Zero(int k, int length) const {
    return ReadZString(Buffer(), transport_.DataPos(k), length);
  }
  std::uint16_t Word(int k) const { return ReadWordBE(Buffer(), transport_.DataPos(k)); }
  TMacAddress Mac(int k) const {
    TMacAddress mac{};
    for (int i = 0; i < MacLength; ++i) {
      mac[static_cast<std::size_t>(i)] = Byte(k + i);
    }
    return mac;
  }
  std::uint8_t FunctionCode() const { return Buffer().At(transport_.FunctionCodePos()); }

 private:
  const TReplyBuffer& Buffer() const {
    return CarriesData() ? transport_.State().ReplyBuffer : kNothing;
  }

  static constexpr TReplyBuffer kNothing{};

  Transport& transport_;
};

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

void PostKind(TInstrumentKind kind) { PostLinkEvent(shell::evInstrumentKind, kind); }

// The folder is shared with the window and the log writer: a thread whose
// link the window has left behind must not change it.
void SetInstrumentFolder(InstrumentLink& link, std::string_view typeText) {
  const std::string folder = InstrumentDataFolder(typeText, link.LinkFolderName());
  StoreForLink([&] { shell::SetDataFolder(folder); });
}

// Each relay presence register's low byte: 1 when the output exists.
void ReadRelayPresence(InstrumentLink& link, TRegisterBlock do1, TRegisterBlock do2) {
  const LastReply reply(link);
  ReadBlock(link, do1);
  PostLinkEvent(shell::evDO1Present, reply.Byte(RelayPresentByte));
  ReadBlock(link, do2);
  PostLinkEvent(shell::evDO2Present, reply.Byte(RelayPresentByte));
}

void ReadNetworkModule(InstrumentLink& link) {
  const LastReply reply(link);
  ReadBlock(link, NetworkBlock);
  EditInstrumentInfo([&](TInstrumentInfo& info) {
    info.NetIp = reply.Zero(NetIpOffset, NetAddressLength);
    info.NetRemoteIp = reply.Zero(NetRemoteIpOffset, NetAddressLength);
    info.NetSubnet = reply.Zero(NetSubnetOffset, NetAddressLength);
    info.NetGateway = reply.Zero(NetGatewayOffset, NetAddressLength);
    info.NetMac = MacHexText(reply.Mac(NetMacOffset));
    info.NetSsid = reply.Zero(NetSsidOffset, NetSsidLength);
    info.NetPort = reply.Word(NetPortOffset);
    info.NetFirmware = reply.Zero(NetFirmwareOffset, NetFirmwareLength);
  });
  PostLinkEvent(shell::evNetworkInfoReady, reply.FunctionCode());
}

// The names block has been read and its main-unit name contains "KQV3".
void IdentifyKqv3(InstrumentLink& link, const std::string& name) {
  const LastReply reply(link);
  EditInstrumentInfo([&](TInstrumentInfo& info) {
    info.MainUnitName = name;
    for (int module = 1; module <= ModuleCount; ++module) {
      info.ModuleName[static_cast<std::size_t>(module - 1)] =
          reply.Fixed(ModuleNameOffset(module), NameLength);
    }
  });
  link.LinkTransport().State().IsKQV3 = true;
  PostKind(ikKQV3);
  SetInstrumentFolder(link, "KQV3");
  ReadRelayPresence(link, Kqv3Do1Block, Kqv3Do2Block);
  ReadNetworkModule(link);
}

// The type block has been read and its type text contains "KQV1".
void IdentifyKqv1(InstrumentLink& link) {
  const LastReply reply(link);
  const std::string name = reply.Fixed(Kqv1NameOffset, NameLength);
  EditInstrumentInfo([&](TInstrumentInfo& info) {
    info.MainUnitName = name;
    info.ModuleName = {"Internal", "", "", ""};
  });
  PostKind(ikKQV1);
  SetInstrumentFolder(link, "KQV1");
  ReadRelayPresence(link, Kqv1Do1Block, Kqv1Do2Block);
  ReadBlock(link, Kqv1MacBlock);
  const std::string macText = MacText(reply.Mac(Kqv1MacOffset));
  EditInstrumentInfo([&](TInstrumentInfo& info) { info.MacText = macText; });
}

}  // namespace

void IdentifyInstrument(InstrumentLink& link) {
  const LastReply reply(link);
  ReadBlock(link, NamesBlock);
  const std::string name = reply.Fixed(MainUnitNameOffset, NameLength);
  if (Contains(name, "KQV3")) {
    IdentifyKqv3(link, name);
  }
  ReadBlock(link, TypeBlock);
  const std::string typeText = reply.CarriesData()
                                   ? reply.Fixed(TypeTextOffset, TypeTextLength) + "." +
                                         reply.Fixed(FirmwareOffset, FirmwareLength)
                                   : std::string();
  EditInstrumentInfo([&](TInstrumentInfo& info) { info.FirmwareText = typeText; });
  if (Contains(typeText, "KQV1")) {
    IdentifyKqv1(link);
  }
}

}  // namespace kqvx::link

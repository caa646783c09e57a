#include "link/tcp_polling_thread.h"

#include <utility>

#include "link/instrument_folder.h"
#include "link/instrument_info.h"
#include "link/link_events.h"
#include "shell/device_event.h"

namespace kqvx::link {
namespace {

// The instrument answers as unit 1 over TCP, whatever its RTU device address.
constexpr std::uint8_t kTcpUnit = 1;
// Before identification: what a previous session may have left on the line.
constexpr std::size_t kStrayBytes = 1024;
constexpr int kStrayWaitMs = 50;

}  // namespace

TClntTcpTh::TClntTcpTh(std::string host, std::string port)
    : FHost(std::move(host)), FPort(std::move(port)), socket_(TerminateFd()) {}

Transport& TClntTcpTh::LinkTransport() { return *transport_; }

std::uint8_t TClntTcpTh::RequestDevice() const { return kTcpUnit; }

std::string TClntTcpTh::LinkFolderName() const { return HostFolderName(FHost); }

void TClntTcpTh::PrepareLink() {
  transport_.emplace(socket_, Logger());
  EditInstrumentInfo([](TInstrumentInfo& info) { info.ModuleName = {}; });
}

int TClntTcpTh::OpenConnection() {
  PostLinkEvent(shell::evLinkStarting, 0);
  socket_.SetLingerZero();
  LogLine("TCP Start...");
  PostLinkEvent(shell::evInstrumentKind, ikUnknown);
  return socket_.Connect(FHost, FPort);
}

std::string TClntTcpTh::ConnectionLine() const { return "Connected... " + FHost + ":" + FPort; }

void TClntTcpTh::DropStrayInput() { socket_.DrainInput(kStrayBytes, kStrayWaitMs); }

}  // namespace kqvx::link

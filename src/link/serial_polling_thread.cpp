#include "link/serial_polling_thread.h"

#include "link/instrument_info.h"
#include "link/link_events.h"
#include "link/num_text.h"
#include "link/serial_line_text.h"
#include "platform/fd_wait.h"
#include "shell/device_event.h"
#include "shell/settings.h"

namespace kqvx::link {
namespace {

// Gives the adapter time to settle on its new line settings.
constexpr std::uint32_t kSettleMs = 200;

}  // namespace

TSerialTh::TSerialTh() : port_(TerminateFd()) {}

Transport& TSerialTh::LinkTransport() { return *transport_; }

std::uint8_t TSerialTh::RequestDevice() const { return shell::Settings.DeviceAddress.load(); }

std::string TSerialTh::LinkFolderName() const { return "DEV_" + IntToText(RequestDevice()); }

void TSerialTh::PrepareLink() { transport_.emplace(port_, shell::Settings.BaudRate, Logger()); }

// A port that did not open fails to take its settings too (EBADF, 9), so one
// error number tells both.
int TSerialTh::OpenConnection() {
  const shell::TSettings& settings = shell::Settings;
  PostLinkEvent(shell::evLinkStarting, 0);
  port_.Open(settings.SerialDevice);
  LogLine("RTU Start...");
  const int error = port_.Configure(settings.BaudRate, settings.DataBits, settings.Parity,
                                    settings.StopBitsCode, false, false);
  // Cut short by the end request: the next wait then gives up at once.
  platform::SleepUnlessEnded(kSettleMs, TerminateFd());
  PostLinkEvent(shell::evInstrumentKind, ikUnknown);
  return error;
}

std::string TSerialTh::ConnectionLine() const {
  const shell::TSettings& settings = shell::Settings;
  return SerialConnectionLine({port_.DevicePath(), settings.BaudRate, settings.DataBits,
                               settings.Parity, settings.StopBitsCode,
                               settings.DeviceAddress.load()});
}

void TSerialTh::DropStrayInput() { transport_->ReceiveRtuReply(); }

}  // namespace kqvx::link

#pragma once
// The polling thread over Modbus RTU: opens the serial line of the settings;
// every identification and poll request goes to the device address as it
// stands at that request, so the window may change it while connected.
//
//   auto thread = platform::Thread::Create<TSerialTh>();  // running

#include <optional>
#include <string>

#include "link/polling_thread.h"
#include "link/rtu_transport.h"
#include "platform/serial_port.h"

namespace kqvx::link {

class TSerialTh : public PollingThread {
 public:
  TSerialTh();

 protected:
  Transport& LinkTransport() override;
  std::uint8_t RequestDevice() const override;
  std::string LinkFolderName() const override;

  std::string_view LinkName() const override { return "RTU"; }
  void PrepareLink() override;
  int OpenConnection() override;
  std::string ConnectionLine() const override;
  void DropStrayInput() override;
  int ConnectionError() const override { return port_.LastError(); }
  void ReleaseConnection() override { port_.Close(); }
  bool LoopsAfterFailedConnection() const override { return false; }

 private:
  platform::SerialPort port_;
  std::optional<RtuTransport> transport_;
};

}  // namespace kqvx::link

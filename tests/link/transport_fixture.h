#pragma once
// The test thread as a polling thread: it sends and receives through a
// transport and, as the GUI thread of the headless application, reads the
// device events the transport posts to the main window.

#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "link/reply_buffer.h"
#include "link/rtu_transport.h"
#include "link/tcp_transport.h"
#include "link/transport.h"
#include "platform/serial_port.h"
#include "platform/tcp_socket.h"
#include "platform/unique_fd.h"
#include "shell/device_event.h"
#include "support/headless_application.h"
#include "support/instrument_simulator.h"

namespace kqvx::test {

// A device event as (code, argument).
using DeviceEvent = std::pair<std::int64_t, std::int64_t>;

// The poll reads two registers for each main value.
constexpr std::uint16_t kPollCount = 2 * kMainValueCount;
constexpr int kPollDataBytes = 2 * kPollCount;
// Above 9000 baud: RTU replies must start within 500 ms.
constexpr int kTestBaud = 19200;
constexpr int kBoundMs = 5000;  // only ever reached when something is broken

class TransportTest : public HeadlessApplication {
 protected:
  void SetUp() override {
    HeadlessApplication::SetUp();
    shell::FormHandle = window;
  }
  void TearDown() override {
    shell::FormHandle = 0;
    HeadlessApplication::TearDown();
  }

  // The device events posted since the last call, in order.
  std::vector<DeviceEvent> TakeEvents() {
    app.ProcessMessages();
    std::vector<DeviceEvent> events;
    for (const platform::gui::Message& message : received) {
      if (message.msg == shell::WM_DEVICEEVENT) {
        events.emplace_back(message.wParam, message.lParam);
      }
    }
    received.clear();
    return events;
  }

  link::StatusLogger Recorder() {
    return [this](const std::string& line) { echoes.push_back(line); };
  }

  std::vector<std::string> echoes;
};

// A transport of the given kind on the simulator: a loopback connection to its
// port, or our serial port on the slave side of its pseudo-terminal.
class SimulatorLinkTest : public TransportTest {
 protected:
  explicit SimulatorLinkTest(Transport kind) : sim_({.transport = kind}) {}

  void SetUp() override {
    TransportTest::SetUp();
    sim_.Start();
    if (sim_.Port() != 0) {
      ASSERT_EQ(socket_.Connect("127.0.0.1", std::to_string(sim_.Port())), 0);
      transport_ = std::make_unique<link::TcpTransport>(socket_, Recorder());
    } else {
      ASSERT_EQ(port_.Open(sim_.DevicePath()), 0);
      ASSERT_EQ(port_.Configure(kTestBaud, 8, 'N', 0, false, false), 0);
      transport_ = std::make_unique<link::RtuTransport>(port_, kTestBaud, Recorder());
    }
  }

  // What Thread::Terminate() does to the end descriptor of a polling thread.
  void TellToEnd() {
    const std::uint64_t one = 1;
    ASSERT_EQ(::write(end_.Get(), &one, sizeof one), static_cast<ssize_t>(sizeof one));
  }

  link::LinkState& State() { return transport_->State(); }
  const link::TReplyBuffer& Buffer() { return State().ReplyBuffer; }

  // The poll's request for the 35 main values, and its reply.
  void Poll() {
    transport_->Send(1, 4, kMainValueRegister, kPollCount, false);
    transport_->Receive();
  }

  // The reply's data bytes are the simulator's main-value registers, high byte first.
  void ExpectMainValueData() {
    for (int k = 0; k < kPollDataBytes; ++k) {
      const std::uint16_t word =
          sim_.InputRegister(static_cast<std::uint16_t>(kMainValueRegister + k / 2));
      const auto expected = static_cast<std::uint8_t>(k % 2 == 0 ? word >> 8 : word);
      ASSERT_EQ(Buffer().At(transport_->DataPos(k)), expected) << "data byte " << k;
    }
  }

  InstrumentSimulator sim_;
  platform::UniqueFd end_{::eventfd(0, EFD_CLOEXEC)};
  platform::TcpSocket socket_{end_.Get()};
  platform::SerialPort port_{end_.Get()};
  std::unique_ptr<link::Transport> transport_;
};

class TcpTransportTest : public SimulatorLinkTest {
 protected:
  TcpTransportTest() : SimulatorLinkTest(Transport::kTcp) {}
};

class RtuTransportTest : public SimulatorLinkTest {
 protected:
  RtuTransportTest() : SimulatorLinkTest(Transport::kRtu) {}
};

}  // namespace kqvx::test

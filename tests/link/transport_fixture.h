#pragma once
// The test thread as a polling thread: it sends and receives through a
// transport and, as the GUI thread of the headless application, reads the
// device events the transport posts to the main window.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "link/reply_buffer.h"
#include "link/transport.h"
#include "shell/device_event.h"
#include "support/headless_application.h"
#include "support/instrument_simulator.h"

namespace kqvx::test {

// A device event as (code, argument).
using DeviceEvent = std::pair<std::int64_t, std::int64_t>;

// The poll reads two registers for each main value.
constexpr std::uint16_t kPollCount = 2 * kMainValueCount;
constexpr int kPollDataBytes = 2 * kPollCount;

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

  // The poll's request for the 35 main values, and its reply.
  static void Poll(link::Transport& transport) {
    transport.Send(1, 4, kMainValueRegister, kPollCount, false);
    transport.Receive();
  }

  // The reply's data bytes are the simulator's main-value registers, high byte first.
  static void ExpectMainValueData(const link::Transport& transport,
                                  const InstrumentSimulator& sim) {
    const link::TReplyBuffer& buffer = transport.State().ReplyBuffer;
    for (int k = 0; k < kPollDataBytes; ++k) {
      const std::uint16_t word =
          sim.InputRegister(static_cast<std::uint16_t>(kMainValueRegister + k / 2));
      const auto expected = static_cast<std::uint8_t>(k % 2 == 0 ? word >> 8 : word);
      ASSERT_EQ(buffer.At(transport.DataPos(k)), expected) << "data byte " << k;
    }
  }

  std::vector<std::string> echoes;
};

}  // namespace kqvx::test

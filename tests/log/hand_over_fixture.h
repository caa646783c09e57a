#pragma once
// Fixture: the log unit at a known start (LogRun) on the headless application,
// with the device events, comm-log lines and status texts it produces.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "log/hand_over.h"
#include "log/log_run.h"
#include "shell/comm_log.h"
#include "shell/device_event.h"
#include "support/headless_application.h"

namespace kqvx::test {

struct DeviceEvent {
  std::int64_t code;
  std::int64_t arg;
  friend bool operator==(const DeviceEvent&, const DeviceEvent&) = default;
};

inline void PrintTo(const DeviceEvent& e, std::ostream* out) {
  *out << e.code << "(" << e.arg << ")";
}

inline const DeviceEvent kBusy{shell::evLogWriterBusy, 1};

class HandOverTest : public HeadlessApplication {
protected:
  void SetUp() override {
    HeadlessApplication::SetUp();
    shell::FormHandle = window;
    shell::SetCommLogSink([this](const std::string& line) { logLines.push_back(line); });
  }

  void TearDown() override {
    log::WriterBusy = false;  // for the tests that held it
    shell::SetCommLogSink({});
    shell::FormHandle = 0;
    HeadlessApplication::TearDown();
  }

  // The device events posted since the last call.
  std::vector<DeviceEvent> Events() {
    app.ProcessMessages();
    std::vector<DeviceEvent> events;
    for (const platform::gui::Message& message : received) {
      if (message.msg == shell::WM_DEVICEEVENT) {
        events.push_back({message.wParam, message.lParam});
      }
    }
    received.clear();
    return events;
  }

  void TakeSample(int mark) {
    run.SetCurrent(mark);
    log::TakeSample([this](const std::string& text) { statusTexts.push_back(text); });
  }

  LogRun run;
  std::vector<std::string> logLines;
  std::vector<std::string> statusTexts;
};

}  // namespace kqvx::test

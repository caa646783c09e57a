#pragma once
// Fixture: the real main window connected through its own menu commands to the
// instrument simulator, over TCP or RTU; the link is ended and its thread
// waited for at the end of each test.

#include <memory>
#include <string>

#include "link/polling_thread.h"
#include "main_window_fixture.h"
#include "support/instrument_simulator.h"

namespace kqvx::test {

class LinkedWindowFixture : public MainWindowFixture {
 protected:
  void TearDown() override {
    EndLink();
    MainWindowFixture::TearDown();
  }

  std::shared_ptr<link::PollingThread>& Thread() {
    return shell::Settings.RtuMode ? form->SerialThread : form->TcpThread;
  }

  // The connection settings that reach `sim`: host and port over TCP, the
  // device and the RTU mode over RTU.
  void PointAt(const InstrumentSimulator& sim) {
    if (sim.DevicePath().empty()) {
      form->adre->SetText("127.0.0.1");
      form->prte->SetText(std::to_string(sim.Port()));
    } else {
      shell::Settings.RtuMode = true;
      shell::Settings.SerialDevice = sim.DevicePath();
      shell::Settings.PollDelayMs = 600;
    }
  }

  bool Connected() {
    return PumpUntil([&] { return !form->ConnectMN->Enabled(); });
  }

  // Disconnects and waits until the thread has let go of its connection.
  void EndLink() {
    if (const std::shared_ptr<link::PollingThread> thread = Thread()) {
      form->DisconnectMNClick();
      EXPECT_TRUE(PumpUntil([&] { return thread->Finished(); }));
    }
  }

  // Log lines that end with `text`.
  int CountLogged(const std::string& text) const {
    int count = 0;
    for (const std::string& line : form->Logm->Lines()) {
      count += line.ends_with(text) ? 1 : 0;
    }
    return count;
  }
  bool Logged(const std::string& text) const { return CountLogged(text) > 0; }
};

}  // namespace kqvx::test

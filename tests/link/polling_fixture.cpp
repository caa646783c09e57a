/*
 * Implements the PollingTest fixture. SetUp sends the window's WM_DEVICEEVENT messages into
 * events, keeps a snapshot of each announced poll in polls, and collects the communication log's
 * lines. It also points HOME at a fresh temporary folder and resets the settings and the shared
 * link data. TearDown ends any thread and undoes all of this. A test calls Simulate before
 * StartTcp or StartRtu, since both read the simulator's port or device path. Every wait goes
 * through PumpUntil, which calls shell::Delay(1) between checks until a predicate holds or
 * kBoundMs passes.
 */
#include "link/polling_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "link/instrument_info.h"
#include "link/pending_command.h"
#include "link/serial_polling_thread.h"
#include "link/tcp_polling_thread.h"
#include "platform/clock.h"
#include "shell/comm_log.h"
#include "shell/device_event.h"
#include "shell/settings.h"

namespace kqvx::test {
namespace {

// Whatever earlier tests left in the shared data.
void ForgetSharedData() {
  // Resets each piece of shared link state a previous test may have set, so a test's first poll
  // starts from nothing.
  link::ForgetMainValuesForTest();
  link::SetKqv3Blocks({}, {});
  link::EditInstrumentInfo([](link::TInstrumentInfo& info) { info = {}; });
  link::PendingCommand = {};
  link::ClearCommandPosted();
}

}  // namespace

void PollingTest::SetUp() {
  HeadlessApplication::SetUp();
  shell::FormHandle = window;
  // Other messages are ignored; wParam holds the event code and lParam its argument.
  onMessage = [this](const platform::gui::Message& message) {
    if (message.msg != shell::WM_DEVICEEVENT) {
      return;
    }
    events.emplace_back(message.wParam, message.lParam);
    if (message.wParam == shell::evValuesReady) {
      // The test stands in for the window, which takes each poll's values.
      polls.push_back({link::TakeAnnouncedRecord(0, 0), link::ModuleBlocks()});
    }
  };
  shell::SetCommLogSink([this](const std::string& line) { lines.push_back(line); });

  // mkdtemp replaces XXXXXX in place, so pattern becomes the name of the created folder; if it
  // fails, SetUp stops here.
  std::string pattern = (std::filesystem::temp_directory_path() / "kqvx-poll-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  home_ = pattern;
  // HOME is saved only if it was set, so TearDown knows whether to restore it or unset it.
  if (const char* home = std::getenv("HOME")) {
    hadHome_ = true;
    savedHome_ = home;
  }
  ::setenv("HOME", home_.c_str(), 1);
  // Drops the cached home folder so that the new HOME is read.
  shell::ForgetHomeFolderForTest();

  shell::SetDefaultSettings(shell::Settings);
  shell::Settings.PollDelayMs = kPollDelayMs;
  shell::Settings.BaudRate = 19200;  // replies must start within 500 ms
  ForgetSharedData();
}

void PollingTest::TearDown() {
  // The thread is ended before the log sink, the window handle and HOME are reset, since it may
  // still post events and write log lines.
  if (thread) {
    EXPECT_TRUE(EndThread()) << "the polling thread did not end";
  }
  shell::SetCommLogSink({});
  shell::FormHandle = 0;
  if (hadHome_) {
    ::setenv("HOME", savedHome_.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  shell::ForgetHomeFolderForTest();
  // Removes the temporary home together with whatever the polls wrote into it.
  std::filesystem::remove_all(home_);
  HeadlessApplication::TearDown();
}

InstrumentSimulator& PollingTest::Simulate(const SimulatorOptions& options) {
  // Replaces any earlier simulator; the fixture owns it, so it outlives the polling thread.
  sim_ = std::make_unique<InstrumentSimulator>(options);
  sim_->Start();
  return *sim_;
}

void PollingTest::StartTcp() {
  // Connects to the simulator on the loopback address by its port.
  thread = platform::Thread::Create<link::TClntTcpTh>("127.0.0.1", std::to_string(sim_->Port()));
}

void PollingTest::StartRtu() {
  shell::Settings.SerialDevice = sim_->DevicePath();
  thread = platform::Thread::Create<link::TSerialTh>();
}

// The fault is injected only after the first evValuesReady, so the first poll stays whole.
// PollDelayMs set to quietMs is the time between polls in which the injection takes hold before
// the second poll.
InstrumentSimulator& PollingTest::FaultTheSecondPoll(InstrumentKind kind, int quietMs,
                                                     const Fault& fault) {
  InstrumentSimulator& sim = Simulate({.kind = kind});
  shell::Settings.PollDelayMs = quietMs;
  StartTcp();
  EXPECT_TRUE(WaitForEvent(shell::evValuesReady));
  sim.InjectFault(fault);
  return sim;
}

void PollingTest::Run(std::shared_ptr<platform::Thread> polling) {
  thread = std::move(polling);
  // Fails the test if Start returns false.
  ASSERT_TRUE(thread->Start());
}

bool PollingTest::PumpUntil(const std::function<bool()>& done) {
  // done is checked before the deadline, so a predicate that already holds returns true at once.
  const std::int64_t deadline = platform::MonotonicMs() + kBoundMs;
  while (!done()) {
    if (platform::MonotonicMs() > deadline) {
      return false;
    }
    shell::Delay(1);
  }
  return true;
}

bool PollingTest::WaitForEvent(std::int64_t code, std::size_t count) {
  // All events seen so far count, so a count of 3 waits for three in total, not three more.
  return PumpUntil([&] { return Count(code) >= count; });
}

bool PollingTest::WaitForLine(const std::string& line) {
  return PumpUntil([&] { return std::find(lines.begin(), lines.end(), line) != lines.end(); });
}

bool PollingTest::EndThread() {
  thread->Terminate();
  // Terminate only sets the flag; Finished is polled through the pump, so the thread's synchronous
  // calls to the GUI thread can complete.
  return PumpUntil([&] { return thread->Finished(); });
}

std::size_t PollingTest::Count(std::int64_t code) const {
  // Events are matched by code alone, whatever their argument.
  return static_cast<std::size_t>(
      std::count_if(events.begin(), events.end(),
                    [code](const DeviceEvent& event) { return event.first == code; }));
}

std::vector<DeviceEvent> PollingTest::Significant() const {
  std::vector<DeviceEvent> significant;
  // Activity('*') is code 60 with '*', so the '>' and '<' activity marks are kept.
  std::copy_if(events.begin(), events.end(), std::back_inserter(significant),
               [](const DeviceEvent& event) {
                 return event.first != shell::evSendResult &&
                        event.first != shell::evReceiveResult && event != Activity('*');
               });
  return significant;
}

}  // namespace kqvx::test

// The fault soak: the program itself, saving every real poll, for some minutes
// against a simulator whose misbehaviour changes every few seconds (silence, a
// split, oversized, exception, garbage or late reply, a bad CRC, a closed
// connection, each followed by normal service). Afterwards the program must
// have stayed alive and answering, its heap and stacks flat once the first lost
// link has come back, its file descriptors and threads not grown after the
// first minute, every row whole, a row written for every real poll, and the
// link restored after every fault.
//
// KQVX_SOAK_MINUTES sets how long faults are started (3 by default), and they
// go on until two lost links have come back; the outage of the last one may
// add two minutes. scripts/soak runs it longer.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/x_client.h"
#include "fault_phases.h"
#include "process_watch.h"
#include "soak_figures.h"
#include "soak_rows.h"
#include "support/instrument_simulator.h"

namespace kqvx::test {

std::string LinkName(Transport transport) { return transport == Transport::kTcp ? "TCP" : "RTU"; }

// For the test's name in ctest's list.
void PrintTo(Transport transport, std::ostream* out) { *out << LinkName(transport); }

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

constexpr double kDefaultMinutes = 3;
constexpr std::size_t kIavIndex = 29;  // IAV among the main values, after FRQ, VAN and VAL
constexpr std::uint16_t kIdentificationRegister = 1888;
constexpr seconds kStartBound{30};
// A lost link comes back after the program's countdown of about 92 s.
constexpr seconds kRestoreBound{150};
constexpr seconds kNormalService{5};
constexpr seconds kFinalService{10};
constexpr seconds kExitBound{30};
constexpr double kBaselineSeconds = 60;
// The first lost link is the program's warm-up: its first batch, its first
// writer thread and its first new polling thread take memory that later ones
// reuse. A leak shows as growth of the heap and stacks after it (the resident
// library pages grow as code runs for the first time, which is no leak), over
// polls and over the second lost link at least. What grows there without a
// leak: the sample and write buffers as a batch outgrows the ones before
// (0.3 kB a row), and what the allocator keeps of what the threads freed.
constexpr int kLostLinksToSee = 2;
constexpr long kHeapAllowanceKb = 128;
// Before the session ends, the simulator answers with exceptions for a while
// (no values, no errors), so that the window has refreshed every real poll.
constexpr seconds kQuietEnd{3};

double SoakMinutes() {
  const char* text = std::getenv("KQVX_SOAK_MINUTES");
  return text != nullptr ? std::atof(text) : kDefaultMinutes;
}

std::string Hundredths(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

// An IAV served, as the rows write it, and how many requests the simulator
// had served before it.
struct ServedValue {
  std::string text;
  std::size_t firstRequest = 0;
};

// Where the real polls and the rows part, by IAV served: the phases to look
// at. A poll answered as the value changed may show on either side.
std::string Differences(const std::map<std::string, std::size_t>& polls,
                        const std::map<std::string, std::size_t>& rows) {
  std::string text;
  for (const auto& [iav, count] : polls) {
    const auto found = rows.find(iav);
    const std::size_t written = found == rows.end() ? 0 : found->second;
    if (written != count) {
      text += "IAV " + iav + ": " + std::to_string(count) + " real polls, " +
              std::to_string(written) + " rows\n";
    }
  }
  return text;
}

class FaultSoak : public ::testing::TestWithParam<Transport> {
 protected:
  FaultSoak() : sim_({.transport = GetParam()}) {}

  void SetUp() override {
    home_ = fs::path(::testing::TempDir()) /
            ("kqvx-soak-" + LinkName(GetParam()) + "-" + std::to_string(getpid()));
    fs::remove_all(home_);
    fs::create_directories(home_);
    figures_.link = LinkName(GetParam());
    figures_.minutesAsked = SoakMinutes();
    sim_.Start();
  }
  void TearDown() override { fs::remove_all(home_); }

  void StartProgram() {
    ServeNextValue();
    const std::string title = "Soak " + figures_.link;
    std::vector<std::string> arguments = {KQVX_LOGGER, "-c", "-t", title, "-s", "0"};
    if (GetParam() == Transport::kTcp) {
      arguments.insert(arguments.end(), {"-a", "127.0.0.1", "-p", std::to_string(sim_.Port())});
    } else {
      arguments.insert(arguments.end(), {"-r", "-p", sim_.DevicePath()});
    }
    program_.emplace(arguments, EnvironmentChanges{{"HOME", home_.string()}});
    watch_.emplace(program_->Pid());
    window_ = display_.WaitForWindow(program_->Pid(), title, kStartBound);
    ASSERT_NE(window_, None) << program_->Errors();
    ASSERT_TRUE(ShowsTheServedValue(kStartBound)) << "no values at the start";
  }

  // Phases until the soak's time is up, each after a stretch of normal service.
  void RunPhases() {
    const std::vector<FaultPhase> cycle = FaultCycle(GetParam());
    for (std::size_t i = 0;
         watch_->Seconds() < figures_.minutesAsked * 60 || LostLinksBack() < kLostLinksToSee;
         ++i) {
      ServeNormally(kNormalService);
      figures_.phases.push_back(RunPhase(cycle[i % cycle.size()]));
      ASSERT_GE(figures_.phases.back().restoredAfter, 0)
          << "the link did not come back after " << figures_.phases.back().name;
    }
    ServeNormally(kFinalService);
  }

  PhaseResult RunPhase(const FaultPhase& phase) {
    PhaseResult result{phase.name, watch_->Seconds()};
    const std::size_t identifications = Identifications();
    sim_.InjectFault(phase.fault);
    std::this_thread::sleep_for(phase.length);
    sim_.ClearFaults();
    ServeNextValue();
    const double ended = watch_->Seconds();
    if (ShowsTheServedValue(kRestoreBound)) {
      result.backAt = watch_->Seconds();
      result.restoredAfter = result.backAt - ended;
    }
    result.linkLost = Identifications() > identifications;
    const std::string outcome =
        result.restoredAfter < 0
            ? "NOT BACK within " + std::to_string(kRestoreBound.count()) + " s"
            : std::string(result.linkLost ? "link lost" : "link kept") + ", back after " +
                  Hundredths(static_cast<float>(result.restoredAfter)) + " s";
    std::printf("[%6.1f s] %s %s, %lld s: %s\n", result.startedAt, figures_.link.c_str(),
                phase.name.c_str(), static_cast<long long>(phase.length.count()), outcome.c_str());
    std::fflush(stdout);
    return result;
  }

  // Normal service, its process samples marked as one stretch.
  void ServeNormally(seconds length) {
    watch_->SetStretch(++stretches_);
    std::this_thread::sleep_for(length);
    watch_->SetStretch(kNoStretch);
  }

  // Each phase ends with a new IAV (5.00 A, 5.01 A, ... 5.99 A, 5.00 A, ...),
  // which the window's title shows once the program polls and refreshes again.
  void ServeNextValue() {
    iav_ = 5.0f + static_cast<float>(served_.size() % 100) / 100;
    served_.push_back({Hundredths(iav_), sim_.Requests().size()});
    sim_.SetMainValue(kIavIndex, iav_);
  }
  bool ShowsTheServedValue(seconds bound) {
    const std::string shown = Hundredths(iav_) + " A";
    return display_.WaitForIconName(
        window_, [&](const std::string& title) { return title.starts_with(shown); }, bound);
  }

  int LostLinksBack() const {
    return static_cast<int>(
        std::count_if(figures_.phases.begin(), figures_.phases.end(), LostAndBack));
  }

  std::size_t Identifications() const {
    std::size_t count = 0;
    for (const ReceivedRequest& request : sim_.Requests()) {
      count += request.start == kIdentificationRegister ? 1 : 0;
    }
    return count;
  }

  // The main-value replies that brought the values, each of which must give
  // one row, by the IAV they carried.
  std::map<std::string, std::size_t> RealPollsPerIav() const {
    const std::vector<ServedRequest> requests = sim_.Served();
    std::map<std::string, std::size_t> polls;
    for (std::size_t k = 0; k < served_.size(); ++k) {
      const std::size_t end =
          k + 1 < served_.size() ? served_[k + 1].firstRequest : requests.size();
      std::size_t& count = polls[served_[k].text];
      for (std::size_t i = served_[k].firstRequest; i < end; ++i) {
        const ServedRequest& served = requests[i];
        count += served.request.function == 4 && served.request.start == kMainValueRegister &&
                         BringsTheValues(served.fault, GetParam())
                     ? 1
                     : 0;
      }
    }
    return polls;
  }

  std::set<std::string> ServedIavTexts() const {
    std::set<std::string> texts;
    for (const ServedValue& value : served_) {
      texts.insert(value.text);
    }
    return texts;
  }

  // The end of the desktop session: the program saves what it sampled and ends.
  void EndTheSession() {
    sim_.InjectFault(Fault::Exception(4).ForReplies(Fault::kAllReplies));
    std::this_thread::sleep_for(kQuietEnd);
    watch_->Stop();
    figures_.secondsRun = watch_->Seconds();
    kill(program_->Pid(), SIGTERM);
    figures_.exitStatus = program_->WaitForExit(kExitBound);
  }

  void CheckFigures() {
    const std::vector<TimedSample> samples = watch_->Samples();
    figures_.alwaysAlive = AlwaysAlive(samples);
    figures_.highest = Highest(samples);
    const std::vector<SettledSample> stretches = SettledStretches(samples);
    figures_.atOneMinute = SettledAfter(stretches, kBaselineSeconds);
    figures_.afterFirstLoss = SettledAfter(stretches, FirstLostLinkBack(figures_.phases));
    figures_.atHalfTime = SettledAfter(stretches, figures_.secondsRun / 2);
    if (!stretches.empty()) {
      figures_.atEnd = stretches.back();
    }
    const std::map<std::string, std::size_t> polls = RealPollsPerIav();
    for (const auto& [iav, count] : polls) {
      figures_.realPolls += count;
    }
    const SoakRows rows = ReadSoakRows(home_ / "Documents", ServedIavTexts());
    figures_.rows = rows.rows;
    figures_.files = rows.files;
    figures_.rowFaults = rows.faulty;
    std::printf("%s", SummaryTable(figures_).c_str());
    std::fflush(stdout);

    EXPECT_TRUE(figures_.alwaysAlive);
    ASSERT_TRUE(figures_.exitStatus) << "still running after SIGTERM";
    EXPECT_TRUE(WIFEXITED(*figures_.exitStatus) && WEXITSTATUS(*figures_.exitStatus) == 0)
        << program_->Errors();
    for (const std::string& fault : rows.faults) {
      ADD_FAILURE() << fault;
    }
    EXPECT_EQ(figures_.rows, figures_.realPolls)
        << "one row for each real poll, and none for another\n"
        << Differences(polls, rows.rowsPerIav);
    ASSERT_TRUE(figures_.atOneMinute && figures_.atEnd) << "too short for the first minute";
    const ProcessSample& first = figures_.atOneMinute->sample;
    const ProcessSample& last = figures_.atEnd->sample;
    ASSERT_TRUE(figures_.afterFirstLoss) << "no normal service after the first lost link";
    EXPECT_LE(last.anonKb - figures_.afterFirstLoss->sample.anonKb, kHeapAllowanceKb)
        << "heap and stacks grew after the first lost link";
    EXPECT_LE(last.fds, first.fds) << "file descriptors grew";
    EXPECT_LE(last.threads, first.threads) << "threads grew";
  }

  InstrumentSimulator sim_;
  XClient display_;  // before the program, so that the display does not start afresh
  fs::path home_;
  std::optional<ChildProcess> program_;
  std::optional<ProcessWatch> watch_;
  ::Window window_ = None;
  int stretches_ = 0;
  float iav_ = 0;
  std::vector<ServedValue> served_;
  SoakFigures figures_;
};

TEST_P(FaultSoak, ProgramOutlastsTheFaults) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  RunPhases();
  EndTheSession();
  CheckFigures();
}

INSTANTIATE_TEST_SUITE_P(, FaultSoak, ::testing::Values(Transport::kTcp, Transport::kRtu),
                         [](const auto& param) { return LinkName(param.param); });

}  // namespace
}  // namespace kqvx::test

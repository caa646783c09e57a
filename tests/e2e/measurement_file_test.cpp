// The program itself against the simulator, saving every real poll (-s 0) for
// more than the first 52 s, over TCP and over RTU, for a KQV3, a KQV1 and an
// instrument of neither kind: the day's file holds its two header lines and
// one whole row for each real poll, the last ones included, with the values
// the simulator served, whether the program ends by the close question
// answered Yes, by the end of the session (a signal, or a session manager's
// shut-down) or by another client destroying its window.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "day_file.h"
#include "link_program_fixture.h"
#include "main_polls.h"
#include "session_manager_fake.h"
#include "support/instrument_simulator.h"

namespace kqvx::test {
namespace {

namespace fs = std::filesystem;

enum class Ending { kCloseAnsweredYes, kSessionEnd, kSessionManager, kWindowDestroyed };

struct FileCase {
  const char* name;
  InstrumentKind kind;
  Transport transport;
  Ending ending;
  // Below the vendor folder; an instrument of neither kind keeps the first one.
  const char* folder;
  const char* unitHeader;  // the first header line
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

// The value text of a row's column as the instrument served it: rounded to
// four decimals on reading, powers and energies from kilo to units, two decimals.
std::string ServedText(std::size_t valueIndex) {
  const bool kilo = (valueIndex >= 10 && valueIndex <= 21) || valueIndex >= 30;
  const double value =
      std::nearbyint(static_cast<double>(kDefaultMainValues[valueIndex]) * 10000.0) / 10000.0 *
      (kilo ? 1000.0 : 1.0);
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The value columns of a row by their index among the 35 main values (V02 twice).
const std::vector<std::size_t> kRowValues = {0,  1,  1,  2,  3,  4,  5,  27, 28, 6,  7,  8,
                                             9,  29, 25, 26, 13, 17, 21, 30, 31, 32, 33, 34};

class SavingProgramTest : public LinkProgramTest, public ::testing::WithParamInterface<FileCase> {
 protected:
  void SetUp() override {
    home = fs::path(::testing::TempDir()) /
           ("kqvx-file-" + std::to_string(getpid()) + "-" + GetParam().name);
    fs::remove_all(home);
    fs::create_directories(home);
    sim.emplace(SimulatorOptions{.kind = GetParam().kind, .transport = GetParam().transport});
    sim->Start();
  }
  void TearDown() override { fs::remove_all(home); }

  std::vector<std::string> LinkOptions() const {
    if (GetParam().transport == Transport::kRtu) {
      return {"-r", "-p", sim->DevicePath()};
    }
    return {"-a", "127.0.0.1", "-p", std::to_string(sim->Port())};
  }

  // Runs the program past the time in which hand-overs are refused, then ends it.
  void RunAndEnd() {
    std::vector<std::string> arguments = {KQVX_LOGGER, "-c", "-t", kTitle, "-s", "0"};
    const std::vector<std::string> link = LinkOptions();
    arguments.insert(arguments.end(), link.begin(), link.end());
    const auto start = std::chrono::steady_clock::now();
    std::optional<FakeSessionManager> manager;
    EnvironmentChanges environment{{"HOME", home.string()}};
    if (GetParam().ending == Ending::kSessionManager) {
      manager.emplace();
      environment.emplace("SESSION_MANAGER", manager->Address());
    }
    program.emplace(arguments, environment);
    if (manager) {
      ASSERT_TRUE(manager->PumpUntil([&] { return manager->Registered(); }, kBound));
    }
    const ::Window window = WaitForCaption(kTitle);
    ASSERT_NE(window, None) << program->Errors();
    ASSERT_TRUE(sim->WaitUntil(
        [&](const RequestList&) { return std::chrono::steady_clock::now() - start > seconds(56); },
        seconds(90)));
    if (GetParam().ending == Ending::kSessionEnd) {
      kill(program->Pid(), SIGTERM);
    } else if (GetParam().ending == Ending::kWindowDestroyed) {
      display.Destroy(window);
    } else if (manager) {
      manager->AskToSaveForShutdown();
      ASSERT_TRUE(manager->PumpUntil([&] { return manager->SaveDone(); }, kBound));
      manager->TellToDie();
    } else {
      display.AskToClose(window);
      const ::Window box = display.WaitForWindow(program->Pid(), "KQVx Logger", kBound);
      ASSERT_NE(box, None);
      AnswerYes(box);
    }
    ExpectExitStatus(0);
  }

  std::optional<InstrumentSimulator> sim;
  fs::path home;
};

TEST_P(SavingProgramTest, TheDaysFileHoldsAWholeRowOfServedValuesForEveryRealPoll) {
  RunAndEnd();
  const fs::path folder = home / "Documents" / "Wenk Daltrex Service" / GetParam().folder;
  const std::vector<fs::path> files = FilesBelow(home);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].parent_path(), folder);
  EXPECT_TRUE(std::regex_match(files[0].filename().string(),
                               std::regex(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.txt)")));

  const std::string text = FileText(files[0]);
  ASSERT_TRUE(text.ends_with('\n')) << "a cut row";
  const std::vector<std::string> lines = TextLines(text);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], GetParam().unitHeader);
  EXPECT_EQ(lines[1],
            "# date time\tDevice\tV01\tV02\tV02\tV03\tV12\tV23\tV31\tVAN\tVAL\tI01\tI02\tI03\tI0N"
            "\tIAV\tPFT\tFRQ\tP0T\tQ0T\tS0T\tIAE\tEAE\tIRE\tERE\tAEN\tDI1\tDI2");

  // Every refresh saves; the last poll or two may be answered after the
  // window's last refresh.
  const std::size_t polls = MainPolls(sim->Requests());
  const std::size_t rows = lines.size() - 2;
  EXPECT_LE(rows, polls);
  EXPECT_GE(rows + 2, polls);
  const std::regex time(R"(\d{1,2}-\d{1,2}-\d\d( \d\d:\d\d:\d\d)?)");
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::vector<std::string> fields = RowFields(lines[i]);
    ASSERT_EQ(fields.size(), 28u) << lines[i];
    EXPECT_TRUE(std::regex_match(fields[0], time)) << lines[i];
    EXPECT_EQ(fields[1], "1");
    for (std::size_t column = 0; column < kRowValues.size(); ++column) {
      EXPECT_EQ(fields[2 + column], ServedText(kRowValues[column])) << "column " << column;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SavingProgramTest,
    ::testing::Values(
        FileCase{"Kqv3TcpClosed", InstrumentKind::kKqv3, Transport::kTcp,
                 Ending::kCloseAnsweredYes, "KQV3/127.0.0.1", kKqv3Header},
        FileCase{"Kqv3TcpSessionEnd", InstrumentKind::kKqv3, Transport::kTcp, Ending::kSessionEnd,
                 "KQV3/127.0.0.1", kKqv3Header},
        FileCase{"Kqv3TcpWindowDestroyed", InstrumentKind::kKqv3, Transport::kTcp,
                 Ending::kWindowDestroyed, "KQV3/127.0.0.1", kKqv3Header},
        FileCase{"Kqv3RtuSessionManager", InstrumentKind::kKqv3, Transport::kRtu,
                 Ending::kSessionManager, "KQV3/DEV_1", kKqv3Header},
        FileCase{"Kqv1TcpClosed", InstrumentKind::kKqv1, Transport::kTcp,
                 Ending::kCloseAnsweredYes, "KQV1/127.0.0.1", kKqv1Header},
        FileCase{"NeitherTcpClosed", InstrumentKind::kNeither, Transport::kTcp,
                 Ending::kCloseAnsweredYes, "KQVx", kNeitherHeader},
        FileCase{"Kqv3RtuSessionEnd", InstrumentKind::kKqv3, Transport::kRtu, Ending::kSessionEnd,
                 "KQV3/DEV_1", kKqv3Header},
        FileCase{"Kqv1RtuClosed", InstrumentKind::kKqv1, Transport::kRtu,
                 Ending::kCloseAnsweredYes, "KQV1/DEV_1", kKqv1Header},
        FileCase{"NeitherRtuSessionEnd", InstrumentKind::kNeither, Transport::kRtu,
                 Ending::kSessionEnd, "KQVx", kNeitherHeader}),
    [](const ::testing::TestParamInfo<FileCase>& param) { return param.param.name; });

}  // namespace
}  // namespace kqvx::test

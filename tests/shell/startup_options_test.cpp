/*
 * Table-driven checks of how ApplyCommandLine turns program arguments into settings and startup
 * requests. Each row gives the arguments after the program path, a function that edits default
 * settings into the expected ones, the expected request events and whether help is asked for. The
 * parameterised test runs both sides from the same defaults and compares every field. Two further
 * tests call CommandLine directly to pin that its first argument is skipped and how a long value
 * is split at '='.
 */
#include "shell/startup_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace kqvx::test {
namespace {

using shell::TDeviceEvent;
using shell::TSettings;

// Every field, so that a row also shows that nothing else changed.
auto Fields(const TSettings& s) {
  // DeviceAddress is read with load() and widened to int: the tuple needs a plain copyable value,
  // and as an int a mismatch prints as a number rather than a character.
  return std::make_tuple(static_cast<int>(s.DeviceAddress.load()), s.SavePeriodS, s.WindowTitle,
                         s.DeviceHost, s.TcpPort, s.SerialDevice, s.BaudRate, s.DataBits, s.Parity,
                         s.StopBitsCode, s.RtuMode, s.PollDelayMs);
}

struct CommandLineCase {
  std::vector<std::string> arguments;      // after the program path
  std::function<void(TSettings&)> change;  // from the defaults to the expected settings
  // Compared element by element, so the order ApplyCommandLine reports requests in matters.
  std::vector<TDeviceEvent> events = {};
  bool help = false;
};

// Lets gtest name a failing row by its quoted arguments instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const CommandLineCase& c) {
  out << '[';
  for (const std::string& argument : c.arguments) out << " \"" << argument << '"';
  return out << " ]";
}

void NoChange(TSettings&) {}

class ApplyCommandLineTest : public testing::TestWithParam<CommandLineCase> {};

// Both settings start from SetDefaultSettings, so only the row's change and the parser can make
// them differ.
TEST_P(ApplyCommandLineTest, SetsSettingsAndAsksForRequests) {
  const CommandLineCase& row = GetParam();
  TSettings expected;
  shell::SetDefaultSettings(expected);
  row.change(expected);
  // The program path goes first because CommandLine never treats its first element as an option.
  std::vector<std::string> arguments{"kqvx-logger"};
  arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
  TSettings settings;
  shell::SetDefaultSettings(settings);

  shell::StartupRequests requests =
      shell::ApplyCommandLine(shell::CommandLine(arguments), settings);

  EXPECT_EQ(Fields(settings), Fields(expected));
  EXPECT_EQ(requests.Events, row.events);
  EXPECT_EQ(requests.ShowHelp, row.help);
}

// The result of -r alone: RTU mode with a 600 ms poll delay. Rows show that '--rtu=no' still turns
// it on, and that a -w value of 850 gives way to this 600 while 700 is kept.
void RtuDefaultDelay(TSettings& s) {
  s.RtuMode = true;
  s.PollDelayMs = 600;
}

void Device(TSettings& s, int address) { s.DeviceAddress = static_cast<std::uint8_t>(address); }

// The rows pin the accepted forms: a short letter or the long name after one dash takes the next
// argument, while two dashes need '=', and '-d5', '-d=5', '-dev=5' and '--dev 5' change nothing.
// The last occurrence counts: '-d 3 -d' leaves the default and '-d 7 -d "5 "' gives 1. A short
// option does not take '-1' as its value, yet '--dev=-1' gives 255 and '-d 257' gives 1. Long
// names ignore letter case, and '-h' and '-rc' are not understood.
INSTANTIATE_TEST_SUITE_P(
    Rows, ApplyCommandLineTest,
    testing::Values(
        CommandLineCase{{}, NoChange},
        CommandLineCase{{"-d", "5"}, [](TSettings& s) { Device(s, 5); }},
        CommandLineCase{{"-dev", "5"}, [](TSettings& s) { Device(s, 5); }},
        CommandLineCase{{"-D", "5"}, [](TSettings& s) { Device(s, 5); }},
        CommandLineCase{{"--dev=5"}, [](TSettings& s) { Device(s, 5); }},
        CommandLineCase{{"--d=5"}, [](TSettings& s) { Device(s, 5); }},
        CommandLineCase{{"-d5"}, NoChange}, CommandLineCase{{"-d=5"}, NoChange},
        CommandLineCase{{"-dev=5"}, NoChange}, CommandLineCase{{"--dev", "5"}, NoChange},
        CommandLineCase{{"-d", "3", "--dev=5"}, [](TSettings& s) { Device(s, 3); }},
        CommandLineCase{{"--dev=5", "-d", "3"}, [](TSettings& s) { Device(s, 3); }},
        CommandLineCase{{"-d", "3", "-d", "4"}, [](TSettings& s) { Device(s, 4); }},
        CommandLineCase{{"-d", "3", "-d"}, NoChange},
        CommandLineCase{{"-d", "257"}, [](TSettings& s) { Device(s, 1); }},
        CommandLineCase{{"--dev=-1"}, [](TSettings& s) { Device(s, 255); }},
        CommandLineCase{{"-d", "-1"}, NoChange},
        CommandLineCase{{"-d", "010"}, [](TSettings& s) { Device(s, 10); }},
        CommandLineCase{{"-d", "7", "-d", "5 "}, [](TSettings& s) { Device(s, 1); }},
        CommandLineCase{{"-s", "-1"}, NoChange},
        CommandLineCase{{"--saveperiod=-1"}, [](TSettings& s) { s.SavePeriodS = -1; }},
        CommandLineCase{{"--saveperiod=-7"}, [](TSettings& s) { s.SavePeriodS = 5; }},
        CommandLineCase{{"-s", "5000"}, [](TSettings& s) { s.SavePeriodS = 3599; }},
        CommandLineCase{{"-s", "abc"}, [](TSettings& s) { s.SavePeriodS = 1; }},
        CommandLineCase{{"-s", "0"}, [](TSettings& s) { s.SavePeriodS = 0; }},
        CommandLineCase{{"-r"}, RtuDefaultDelay},
        CommandLineCase{{"-w", "700", "-r"},
                        [](TSettings& s) {
                          s.RtuMode = true;
                          s.PollDelayMs = 700;
                        }},
        CommandLineCase{{"-w", "850", "-r"}, RtuDefaultDelay},
        CommandLineCase{{"-b", "$2580"}, [](TSettings& s) { s.BaudRate = 9600; }},
        CommandLineCase{{"-b", "0x2580"}, [](TSettings& s) { s.BaudRate = 9600; }},
        CommandLineCase{{"-b", "%101"}, [](TSettings& s) { s.BaudRate = 5; }},
        CommandLineCase{{"-b", "19200", "-f", "7", "-g", "2"},
                        [](TSettings& s) {
                          s.BaudRate = 19200;
                          s.DataBits = 7;
                          s.StopBitsCode = 2;
                        }},
        // the last occurrence counts, and not a number gives the default
        CommandLineCase{{"-b", "1200", "-b", "fast", "-f", "7", "-f", "x", "-g", "2", "-g", "y",
                         "-w", "700", "-w", "fast"},
                        NoChange},
        CommandLineCase{{"-k", "even"}, [](TSettings& s) { s.Parity = 'E'; }},
        CommandLineCase{{"-k", "n"}, [](TSettings& s) { s.Parity = 'N'; }},
        CommandLineCase{{"-p", "/dev/ttyS0"},
                        [](TSettings& s) {
                          // -p fills both the TCP port and the serial device with the same text.
                          s.TcpPort = "/dev/ttyS0";
                          s.SerialDevice = "/dev/ttyS0";
                        }},
        CommandLineCase{{"-a", "10.0.0.7", "--title=My meter"},
                        [](TSettings& s) {
                          // A long value may hold blanks: everything after '=' is taken.
                          s.DeviceHost = "10.0.0.7";
                          s.WindowTitle = "My meter";
                        }},
        CommandLineCase{{"--addr="}, NoChange}, CommandLineCase{{"--rtu=no"}, RtuDefaultDelay},
        CommandLineCase{{"-rc"}, NoChange},
        CommandLineCase{{"-?", "-c"}, NoChange, {shell::evConnectRequest}, true},
        CommandLineCase{
            {"-n", "--MIN", "-conn"},
            NoChange,
            {shell::evConnectRequest, shell::evMinimizeRequest, shell::evNoCommRequest}},
        CommandLineCase{{"--help"}, NoChange, {}, true},
        CommandLineCase{{"-HELP"}, NoChange, {}, true}, CommandLineCase{{"-h"}, NoChange},
        CommandLineCase{{"stray", "-x", "--", "-"}, NoChange}));

// A bare CommandLine skips its first element even when it looks like an option: '-c' is the path
// here, and a list holding only '-d' has no options at all.
TEST(CommandLineTest, ProgramPathNeverCounts) {
  shell::CommandLine commandLine({"-c", "-d", "5"});
  EXPECT_FALSE(commandLine.OptionPresent('c', "conn"));
  EXPECT_EQ(commandLine.OptionValue('d', "dev"), "5");
  EXPECT_FALSE(shell::CommandLine({"-d"}).OptionPresent('d', "dev"));
}

// Only the first '=' splits name from value, so a later '=', a blank or option-like text stays in
// the value, and '--addr==x' yields '=x'.
TEST(CommandLineTest, LongValueIsEverythingAfterTheFirstEquals) {
  shell::CommandLine commandLine({"kqvx-logger", "--title=a=b -c", "--addr==x"});
  EXPECT_EQ(commandLine.OptionValue('t', "title"), "a=b -c");
  EXPECT_EQ(commandLine.OptionValue('a', "addr"), "=x");
}

}  // namespace
}  // namespace kqvx::test

// The command line over any arguments: options are found by their letter or
// name in any writing, values come only from where they may, the settings
// stay within their limits, and the host text names exactly one folder.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "link/instrument_folder.h"
#include "link/num_text.h"
#include "shell/ascii_case.h"
#include "shell/command_line.h"
#include "shell/settings.h"
#include "shell/startup_options.h"

namespace kqvx::fuzz {
namespace {

// A short letter and a long name that both select one option; Present accepts either.
struct Option {
  char letter;
  std::string_view name;
};

// RunTarget checks one of these fifteen options per run, picked by the first input byte modulo 15.
constexpr std::array<Option, 15> kOptions{{{'d', "dev"},   {'b', "baud"},  {'f', "datab"},
                                           {'g', "stopb"}, {'w', "wait"},  {'k', "pari"},
                                           {'a', "addr"},  {'p', "port"},  {'t', "title"},
                                           {'s', "saveperiod"}, {'r', "rtu"}, {'c', "conn"},
                                           {'m', "min"},   {'n', "nocomm"}, {'?', "help"}}};

// "-word", "--word" or "--word=..." in any letter case.
bool Names(std::string_view argument, std::string_view word) {
  // After "--", the name is cut at the first '=', so "--baud=9600" is compared as "baud"; with no
  // '=', find gives npos and substr keeps the whole rest.
  if (argument.starts_with("--")) {
    argument.remove_prefix(2);
    argument = argument.substr(0, argument.find('='));
  } else if (argument.starts_with('-')) {
    // After a single dash the whole rest is compared, so "-b9600" or "-baud=1" names nothing.
    argument.remove_prefix(1);
  } else {
    // An argument with no leading dash never names an option.
    return false;
  }
  // Either writing matches in any case: "-B", "--b", "-BAUD" and "--Baud=x" all name {'b',
  // "baud"}.
  return shell::EqualsIgnoringCase(argument, word);
}

// Starts at begin() + 1 to skip the program name, so the vector must hold at least that one entry,
// as RunTarget ensures.
bool Present(const std::vector<std::string>& arguments, const Option& option) {
  return std::any_of(arguments.begin() + 1, arguments.end(), [&](const std::string& argument) {
    // A one-character view over the letter field, so both the letter and the name go through
    // Names.
    return Names(argument, std::string_view(&option.letter, 1)) || Names(argument, option.name);
  });
}

// A value is what follows "=" in a long option, or an argument of its own.
bool CanBeValue(const std::vector<std::string>& arguments, const std::string& value) {
  // Looser than the rule it guards: a bare argument equal to the value counts wherever it stands,
  // and a long option counts when everything after its first '=' equals the value, e.g.
  // "--port=502" allows "502".
  return std::any_of(arguments.begin() + 1, arguments.end(), [&](const std::string& argument) {
    const std::size_t equals = argument.find('=');
    return (argument == value && !argument.starts_with('-')) ||
           (argument.starts_with("--") && equals != std::string::npos &&
            argument.compare(equals + 1, std::string::npos, value) == 0);
  });
}

void CheckOption(const shell::CommandLine& commandLine, const std::vector<std::string>& arguments,
                 const Option& option) {
  const bool present = commandLine.OptionPresent(option.letter, option.name);
  const std::string value = commandLine.OptionValue(option.letter, option.name);
  Require(present == Present(arguments, option), "an option is found in any writing");
  // An empty value always passes; a non-empty one needs the option to be present and its text to
  // stand in an allowed place.
  Require(value.empty() || (present && CanBeValue(arguments, value)),
          "a value only from after '=' or from the next argument");
}

void CheckSettings(const shell::CommandLine& commandLine, const shell::TSettings& settings,
                   const shell::StartupRequests& requests) {
  // The save period must end within -1 to 3599 seconds, whatever the arguments asked.
  Require(settings.SavePeriodS >= -1 && settings.SavePeriodS <= 3599, "save period limited");
  const std::string parity = commandLine.OptionValue('k', "pari");
  // Parity is 'N' when the option gives no value; otherwise it is the value's first character in
  // upper case, so "even" gives 'E'.
  Require(settings.Parity == (parity.empty() ? 'N' : shell::UpperAscii(parity.front())),
          "parity is the value's first letter");
  Require(settings.RtuMode == commandLine.OptionPresent('r', "rtu"), "RTU when asked");
  // The expected events follow this fixed order c, m, n, not the order of the arguments, and each
  // appears at most once.
  std::vector<shell::TDeviceEvent> events;
  for (const auto& [letter, name, event] :
       {std::tuple{'c', "conn", shell::evConnectRequest}, std::tuple{'m', "min", shell::evMinimizeRequest},
        std::tuple{'n', "nocomm", shell::evNoCommRequest}}) {
    if (commandLine.OptionPresent(letter, name)) events.push_back(event);
  }
  // Vector equality checks both the order and the count of the events.
  Require(requests.Events == events && requests.ShowHelp == commandLine.OptionPresent('?', "help"),
          "the requests asked for, in their order");
  const int period = settings.SavePeriodS;
  // Zero and -1 both give "0s"; otherwise minutes and seconds, e.g. 125 gives "2m 5s" and 3599
  // gives "59m 59s".
  Require(link::SecondsToText(period) == (period <= 0 ? std::string("0s")
                                                      : std::to_string(period / 60) + "m " +
                                                            std::to_string(period % 60) + "s"),
          "the save period's text");
  // Whatever host text the arguments set, the derived folder must be one non-empty path part: not
  // ".", "..", nor anything with a slash.
  const std::string folder = link::HostFolderName(settings.DeviceHost);
  Require(!folder.empty() && folder != "." && folder != ".." &&
              folder.find('/') == std::string::npos,
          "the host names exactly one folder below the vendor folder");
}

}  // namespace

void RunTarget(FuzzInput& input) {
  // One option looked at closely in each run keeps the runs quick.
  const Option& option = kOptions[input.Byte() % kOptions.size()];
  // The program name takes arguments[0], which Present and CanBeValue skip as the command line
  // does.
  std::vector<std::string> arguments{"kqvx-logger"};
  const std::string_view text = AsText(input.Rest());
  // Each NUL byte ends one argument, and the loop runs while start equals the size too, so n NULs
  // give n + 1 arguments: empty input gives one empty argument, and "ab\0" gives "ab" and "".
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    arguments.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  const shell::CommandLine commandLine(arguments);
  CheckOption(commandLine, arguments, option);
  shell::TSettings settings;
  // The defaults come first so that options not given keep them; ApplyCommandLine then overwrites
  // only what the arguments set.
  shell::SetDefaultSettings(settings);
  const shell::StartupRequests requests = shell::ApplyCommandLine(commandLine, settings);
  CheckSettings(commandLine, settings, requests);
}

}  // namespace kqvx::fuzz

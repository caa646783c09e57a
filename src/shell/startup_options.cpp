/*
 * Copies the command line's options into the settings and collects the start-up requests. The
 * value options are read first. The rtu flag comes next, because its delay change depends on the
 * wait value already set. Then come the flags that become events. The save period is clamped last,
 * so the clamp covers both the default period and a given one.
 */
#include "shell/startup_options.h"

#include <cstdint>
#include <optional>
#include <string>

#include "shell/ascii_case.h"
#include "shell/whole_number.h"

namespace kqvx::shell {

namespace {

std::optional<std::string> GivenValue(const CommandLine& commandLine, char letter,
                                      std::string_view name) {
  std::string value = commandLine.OptionValue(letter, name);
  // An option given with an empty value counts as not given, so the setting keeps its value.
  if (value.empty()) return std::nullopt;
  return value;
}

std::int32_t NumberOr(const std::string& value, std::int32_t fallback) {
  return WholeNumber(value).value_or(fallback);
}

void ApplyValueOptions(const CommandLine& commandLine, TSettings& settings) {
  if (auto v = GivenValue(commandLine, 'd', "dev")) {
    // Only the low 8 bits are kept: "-d 257" gives address 1.
    settings.DeviceAddress = static_cast<std::uint8_t>(NumberOr(*v, 1));
  }
  if (auto v = GivenValue(commandLine, 'b', "baud")) settings.BaudRate = NumberOr(*v, 9600);
  if (auto v = GivenValue(commandLine, 'f', "datab")) settings.DataBits = NumberOr(*v, 8);
  if (auto v = GivenValue(commandLine, 'g', "stopb")) settings.StopBitsCode = NumberOr(*v, 0);
  if (auto v = GivenValue(commandLine, 'w', "wait")) settings.PollDelayMs = NumberOr(*v, 850);
  // Only the first character counts, in upper case: "-k even" gives 'E'.
  if (auto v = GivenValue(commandLine, 'k', "pari")) settings.Parity = UpperAscii(v->front());
  if (auto v = GivenValue(commandLine, 'a', "addr")) settings.DeviceHost = *v;
  if (auto v = GivenValue(commandLine, 'p', "port")) {
    // One value serves as both the TCP port and the serial device.
    settings.TcpPort = *v;
    settings.SerialDevice = *v;
  }
  if (auto v = GivenValue(commandLine, 't', "title")) settings.WindowTitle = *v;
  // Unlike the others, a save period that is not a number does not fall back to its default.
  if (auto v = GivenValue(commandLine, 's', "saveperiod")) settings.SavePeriodS = NumberOr(*v, 1);
}

// Comes after the value options, so "-w 850" is taken for the TCP default too.
void ApplyRtuFlag(TSettings& settings) {
  settings.RtuMode = true;
  if (settings.PollDelayMs == 850) settings.PollDelayMs = 600;
}

std::vector<TDeviceEvent> RequestedEvents(const CommandLine& commandLine) {
  std::vector<TDeviceEvent> events;
  // The events keep this order whatever order the flags had on the command line.
  if (commandLine.OptionPresent('c', "conn")) events.push_back(evConnectRequest);
  if (commandLine.OptionPresent('m', "min")) events.push_back(evMinimizeRequest);
  if (commandLine.OptionPresent('n', "nocomm")) events.push_back(evNoCommRequest);
  return events;
}

// -1 disables saving; anything lower is taken as a slip and becomes 5 s.
std::int32_t LimitedSavePeriod(std::int32_t seconds) {
  // For example, -7 gives 5, -1 and 0 stay as they are, and 5000 gives 3599.
  if (seconds < -1) return 5;
  return seconds > 3599 ? 3599 : seconds;
}

}  // namespace

StartupRequests ApplyCommandLine(const CommandLine& commandLine, TSettings& settings) {
  ApplyValueOptions(commandLine, settings);
  if (commandLine.OptionPresent('r', "rtu")) ApplyRtuFlag(settings);
  StartupRequests requests;
  requests.Events = RequestedEvents(commandLine);
  requests.ShowHelp = commandLine.OptionPresent('?', "help");
  settings.SavePeriodS = LimitedSavePeriod(settings.SavePeriodS);
  return requests;
}

}  // namespace kqvx::shell

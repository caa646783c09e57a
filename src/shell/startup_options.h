#pragma once
// What the command line asks of the program at start-up.

#include <vector>

#include "shell/command_line.h"
#include "shell/device_event.h"
#include "shell/settings.h"

namespace kqvx::shell {

struct StartupRequests {
  std::vector<TDeviceEvent> Events;  // to post to the main window in this order, argument 0
  bool ShowHelp = false;             // show HelpText before the event loop
};

// Takes the value options into `settings` (dev, baud, datab, stopb, wait, pari,
// addr, port, title, saveperiod), then the flags (rtu, conn, min, nocomm), and
// limits the save period. A value that is absent or empty leaves its setting.
StartupRequests ApplyCommandLine(const CommandLine& commandLine, TSettings& settings);

}  // namespace kqvx::shell

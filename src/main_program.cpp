#include "main_program.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "log/hand_over.h"
#include "log/log_exit.h"
#include "platform/gui/application.h"
#include "platform/gui/session_events.h"
#include "shell/command_line.h"
#include "shell/device_event.h"
#include "shell/help_about.h"
#include "shell/settings.h"
#include "shell/startup_options.h"
#include "window/panelmon.h"

namespace kqvx {
namespace {

using platform::gui::Application;

void ReportNoDisplay() {
  const char* display = std::getenv("DISPLAY");
  std::cerr << "kqvx-logger: cannot open display: "
            << (display != nullptr && *display != '\0' ? display : "DISPLAY is not set") << '\n';
}

// The requests only queue: the window handles them once the loop runs and it
// has been shown.
void PostStartupEvents(const shell::StartupRequests& requests) {
  for (const shell::TDeviceEvent event : requests.Events) {
    shell::PostDeviceEvent(event, 0);
  }
}

}  // namespace

int MainProgram(int argc, char** argv) {
  // Under a file-size limit the write that crosses it then fails with EFBIG:
  // the writer cuts the file back to its last whole row and reports the error,
  // where the signal would end the process in the middle of a batch.
  std::signal(SIGXFSZ, SIG_IGN);
  log::InitLogWriter();
  Application& application = Application::Instance();
  application.SetTitle("KQVx Logger");
  if (!application.Initialize(argc, argv)) {
    ReportNoDisplay();
    return 1;
  }
  window::TWenkKQVx mainForm;
  application.SetMainWindow(mainForm.Window());
  platform::gui::InstallSessionHandlers(
      {[&] { mainForm.VlastnostiAplikacieQueryEndSession(); },
       [&] { mainForm.VlastnostiAplikacieEndSession(); }, &log::FinishLogAtExit});
  // The toolkit has removed its own options from the arguments by now.
  const shell::CommandLine commandLine(std::vector<std::string>(argv, argv + argc));
  const shell::StartupRequests requests = shell::ApplyCommandLine(commandLine, shell::Settings);
  PostStartupEvents(requests);
  if (requests.ShowHelp) {
    shell::ShowInformationBox(shell::HelpText);
  }
  application.Run();
  log::FinishLogAtExit();
  // A polling thread may still be ending: no destructor may run under it.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace kqvx

// The reactions to the device events, and the communication log.

#include <string>

#include "platform/date_time.h"
#include "platform/gui/application.h"
#include "shell/device_event.h"
#include "shell/settings.h"
#include "window/main_unit_texts.h"
#include "window/panelmon.h"

namespace kqvx::window {
namespace {

using platform::gui::Application;

// The log alternates between 299 and 300 lines however long it runs.
constexpr std::size_t kLogLineBound = 300;

}  // namespace

// The event kind arrives in wParam and its argument in lParam; handlers that take 32 bits get the
// argument truncated to int32.
void TWenkKQVx::WMDeviceEvent(const platform::gui::Message& message) {
  const std::int64_t argument = message.lParam;
  const auto argument32 = static_cast<std::int32_t>(argument);
  switch (message.wParam) {
    case shell::evValuesReady:
      RefreshMainUnit();
      break;
    case shell::evModulesReady:
      ShowRelayState(argument32);
      ShowIoModules();
      break;
    case shell::evInternalIoReady:
      ShowRelayState(argument32);
      ShowInternalModule();
      break;
    case shell::evInstrumentKind:
      ShowModuleTabs(argument32);
      break;
    case shell::evNetworkInfoReady:
      ShowNetworkModules();
      break;
    case shell::evDO1Present:
      // Only an argument of exactly 1 enables the output item; any other value disables it.
      DO1mni->SetEnabled(argument == 1);
      break;
    case shell::evDO2Present:
      DO2mni->SetEnabled(argument == 1);
      break;
    case shell::evLogWriterBusy:
      AddLog("Measurements to file Error: thread conflict...");
      break;
    case shell::evLogWriteStarted:
      AddLog("Measurements saved to file: " + std::to_string(argument));
      break;
    case shell::evActivity:
      // The argument's low byte is shown as one character in the activity label.
      cmdLB->SetCaption(std::string(1, static_cast<char>(argument & 0xFF)));
      break;
    case shell::evDisconnected:
      ShowDisconnectedState();
      // The controls return to their disconnected state before RestartFailedRestore runs.
      RestartFailedRestore();
      break;
    case shell::evConnected:
      ShowConnectedState();
      break;
    case shell::evLinkStarting:
      DisconnectMN->SetEnabled(true);
      break;
    case shell::evShowMainUnit:
      mu_mnClick();
      break;
    case shell::evReceiveResult:
    case shell::evSendResult:
      // Both result events go to one handler, which receives the event code along with the
      // argument.
      HandleCommError(static_cast<std::int32_t>(message.wParam), argument32);
      break;
    case shell::evConnectRequest:
      ConnectMNClick();
      break;
    case shell::evDisconnectRequest:
      DisconnectMNClick();
      break;
    case shell::evRestoreCountdown:
      SetCaption("Wait to restore communication ... " + std::to_string(argument));
      break;
    case shell::evMinimizeRequest:
      Application::Instance().Minimize();
      break;
    case shell::evNoCommRequest:
      ShowNoCommState();
      break;
    case shell::evGraphCursor:
      // DrawGraph posts evGraphCursor after it stores GraphCursorText, so the status bar shows the
      // text of the drawing just finished.
      kqvxstb->SetSimpleText(GraphCursorText);
      break;
    // Unknown event kinds are ignored.
    default:
      break;
  }
}

// Each line starts with the local time as yymmdd_hhnnss. Trimming waits until the log passes the
// bound: at 301 lines, the loop removes the oldest lines until 299 remain.
void TWenkKQVx::AddLog(const std::string& text) {
  Logm->AddLine(platform::DateTime::Now().Format("yymmdd_hhnnss ") + text);
  if (Logm->LineCount() > kLogLineBound) {
    while (Logm->LineCount() >= kLogLineBound) {
      Logm->DeleteLine(0);
    }
  }
  // Keeps the newest line in view.
  Logm->ScrollToEnd();
}

void TWenkKQVx::ShowConnectedState() {
  ConnectMN->SetEnabled(false);
  sendcmdb->SetEnabled(true);
  DisconnectMN->SetEnabled(true);
  // The caption goes back to the configured window title.
  SetCaption(shell::Settings.WindowTitle);
}

void TWenkKQVx::ShowDisconnectedState() {
  ConnectMN->SetEnabled(true);
  sendcmdb->SetEnabled(false);
  DisconnectMN->SetEnabled(false);
  // Both the application title and the window caption change, and the relay menu item gets its
  // plain caption back.
  Application::Instance().SetTitle(std::string(DisconnectedTitle));
  SetCaption("Disconnected...");
  RelayMni->SetCaption("&Relays");
}

// Final: nothing brings the page or the items back.
void TWenkKQVx::ShowNoCommState() {
  unitsPC->SetPageEnabled(piComm, false);
  // The connect items are hidden rather than disabled.
  ConnectMN->SetVisible(false);
  DisconnectMN->SetVisible(false);
  comm_mn->SetEnabled(false);
}

}  // namespace kqvx::window

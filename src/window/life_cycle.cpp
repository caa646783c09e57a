// The window's life: creation, first showing, closing, the end of the desktop
// session, and the menu commands that belong to no page.

#include <cstdlib>
#include <string>

#include "link/num_text.h"
#include "log/hand_over.h"
#include "platform/gui/application.h"
#include "platform/gui/keyboard_state.h"
#include "shell/comm_log.h"
#include "shell/device_event.h"
#include "shell/settings.h"
#include "window/open_folder.h"
#include "window/panelmon.h"

namespace kqvx::window {
namespace {

using platform::gui::Application;
using platform::gui::BoxButtons;
using platform::gui::BoxKind;
using platform::gui::BoxResult;

constexpr unsigned kKeyF1 = 112;
constexpr std::uint32_t kCloseWaitMs = 800;
constexpr std::uint32_t kEndSessionWaitMs = 50;
constexpr int kLogTop = 50;

std::string WithoutTrailingSlash(std::string path) {
  if (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

}  // namespace

void TWenkKQVx::FormCreate() {
  shell::FormHandle.store(Handle());
  Logm->Clear();
  GraphMouseX = -1;
  shell::SetCommLogSink([this](const std::string& text) { AddLog(text); });
}

void TWenkKQVx::FormShow() {
  Logm->AddLine("Save period: " + link::SecondsToText(shell::Settings.SavePeriodS) +
                "  Comm. Delay (wait): " + std::to_string(shell::Settings.PollDelayMs) + " ms.");
  unitsPC->SetActivePageIndex(piComm);
  adre->SetText(shell::Settings.DeviceHost);
  prte->SetText(shell::Settings.TcpPort);
  devSPE->SetValue(shell::Settings.DeviceAddress.load());
  SavedDeviceAddress = shell::Settings.DeviceAddress.load();
  platform::gui::Font moduleFont = M1Lab->GetFont();
  moduleFont.Family = "Monospace";
  M1Lab->SetFont(moduleFont);
  // The log keeps its bottom edge, anchored to the page's, as its top moves down.
  Logm->SetHeight(Logm->Top() + Logm->Height() - kLogTop);
  Logm->SetTop(kLogTop);
  for (Label* label : {M2Lab.get(), M3Lab.get(), M4Lab.get()}) {
    label->SetFont(M1Lab->GetFont());
  }
}

bool TWenkKQVx::FormCloseQuery() {
  if (ConnectMN->Enabled()) {
    return true;
  }
  if (closeQueryRunning_) {
    return false;  // the first request is still being answered
  }
  closeQueryRunning_ = true;
  const BoxResult answer = Application::Instance().MessageBox(
      "Do you want to close?", "KQVx Logger", BoxKind::Question, BoxButtons::YesNo);
  if (answer == BoxResult::Yes) {
    shell::PostDeviceEvent(shell::evDisconnectRequest, 0);
    shell::Delay(kCloseWaitMs);
  }
  closeQueryRunning_ = false;
  return answer == BoxResult::Yes;
}

// When no writer can be made the close is abandoned: the window stays, still
// the one its threads report to, and the snapshots stay for the next hand-over.
void TWenkKQVx::FormClose() {
  const log::TLogWriteResult result = log::StartLogWrite();
  kqvxstb->SetSimpleText(log::CloseResultText(result));
  kqvxstb->Repaint();
  shell::FormHandle.store(0);
}

void TWenkKQVx::VlastnostiAplikacieQueryEndSession() {
  const log::TLogWriteResult result = log::StartLogWrite();
  kqvxstb->SetSimpleText(log::HandOverResultText(result));
}

void TWenkKQVx::VlastnostiAplikacieEndSession() {
  SetCaption("End Session...");
  Application::Instance().Send(Handle(), shell::WM_DEVICEEVENT, shell::evDisconnectRequest, 0);
  shell::Delay(kEndSessionWaitMs);
  SetCaption("End Session.......");
}

void TWenkKQVx::MenuItem1Click() { Close(); }

void TWenkKQVx::prgmnClick() {
  const unsigned shift = platform::gui::CurrentShiftState();
  ForceExitMN->SetVisible((shift & (platform::gui::ssCtrl | platform::gui::ssShift)) != 0);
  openfolderMN->SetHint("Open: " + shell::DataFolder());
}

void TWenkKQVx::openfolderMNClick() {
  if (!OpenFolder(WithoutTrailingSlash(shell::DataFolder()))) {
    OpenFolder(WithoutTrailingSlash(shell::DocumentsFolder()) + "/" + "Wenk Daltrex Service");
  }
}

// At once: no question, no last hand-over.
void TWenkKQVx::ForceExitMNClick() { std::_Exit(1); }

void TWenkKQVx::FormKeyUp(unsigned keyCode, unsigned) {
  if (keyCode == kKeyF1) {
    helpmniClick();
  }
}

}  // namespace kqvx::window

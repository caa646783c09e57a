#include "window/panelmon.h"

#include "platform/guarded_call.h"
#include "platform/gui/application.h"
#include "platform/gui/window_icon.h"
#include "shell/comm_log.h"
#include "shell/device_event.h"
#include "window/meter_icon.h"

namespace kqvx::window {

using platform::gui::Application;
using platform::gui::Message;

TWenkKQVx::TWenkKQVx() {
  SetCaption("Wenk KQVx Energy Logger");
  SetClientSize(733, 186);
  platform::gui::SetWindowIcon(MeterIconPng());
  CreateMenu();
  CreatePages();
  CreateStatusBar();
  restoretimer = std::make_unique<Timer>("restoretimer", 1000);
  restoretimer->OnTimer = [this] { restoretimerTimer(); };
  OnCloseQuery = [this] { return FormCloseQuery(); };
  OnClose = [this] { FormClose(); };
  OnKeyUp = [this](unsigned keyCode, unsigned shiftState) { FormKeyUp(keyCode, shiftState); };
  // The application shows the main window as its loop starts, before it hands
  // out the queued start-up events; "show" comes first.
  g_signal_connect(Window(), "show", G_CALLBACK(&TWenkKQVx::OnShowSignal), this);
  ApplyApplicationProperties();
  FormCreate();
}

TWenkKQVx::~TWenkKQVx() { shell::SetCommLogSink({}); }

void TWenkKQVx::OnMessage(const Message& message) {
  if (message.msg == shell::WM_DEVICEEVENT) {
    WMDeviceEvent(message);
  }
}

void TWenkKQVx::CreateStatusBar() {
  kqvxstb = std::make_unique<StatusBar>("kqvxstb");
  kqvxstb->PlaceIn(ClientArea(), 0, 165, 733, 21);
  kqvxstb->SetAutoHint(true);
}

// Replaces the title that the program entry set before creating the window.
void TWenkKQVx::ApplyApplicationProperties() {
  Application& application = Application::Instance();
  application.SetTitle(" KQVx Modbus TCP communication logger ");
  application.SetHint(" KQVx Modbus TCP communication logger ");
  application.SetHintPause(200);
}

void TWenkKQVx::OnShowSignal(GtkWidget*, gpointer self) {
  platform::CallGuarded("show", [self] { static_cast<TWenkKQVx*>(self)->FormShow(); });
}

}  // namespace kqvx::window

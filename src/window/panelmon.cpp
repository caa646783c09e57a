#include "window/panelmon.h"

#include "platform/guarded_call.h"
#include "platform/gui/application.h"
#include "shell/device_event.h"
#include "shell/settings.h"

namespace kqvx::window {

using platform::gui::Application;
using platform::gui::Message;

TWenkKQVx::TWenkKQVx() {
  SetCaption("Wenk KQVx Energy Logger");
  SetClientSize(733, 186);
  OnClose = [this] { FormClose(); };
  // The application shows the main window as its loop starts, before it hands
  // out the queued start-up events; "show" comes first.
  g_signal_connect(Window(), "show", G_CALLBACK(&TWenkKQVx::OnShowSignal), this);
  ApplyApplicationProperties();
  FormCreate();
}

void TWenkKQVx::WMDeviceEvent(const Message& message) {
  switch (message.wParam) {
    case shell::evMinimizeRequest:
      Application::Instance().Minimize();
      break;
    default:
      break;
  }
}

void TWenkKQVx::OnMessage(const Message& message) {
  if (message.msg == shell::WM_DEVICEEVENT) {
    WMDeviceEvent(message);
  }
}

// Replaces the title that the program entry set before creating the window.
void TWenkKQVx::ApplyApplicationProperties() {
  Application::Instance().SetTitle(" KQVx Modbus TCP communication logger ");
}

// The program entry posts its start-up events right after creation: they need
// the handle by then.
void TWenkKQVx::FormCreate() { shell::FormHandle.store(Handle()); }

void TWenkKQVx::FormShow() { SavedDeviceAddress = shell::Settings.DeviceAddress.load(); }

// Whatever a thread still posts from now on reaches no window.
void TWenkKQVx::FormClose() { shell::FormHandle.store(0); }

void TWenkKQVx::OnShowSignal(GtkWidget*, gpointer self) {
  platform::CallGuarded("show", [self] { static_cast<TWenkKQVx*>(self)->FormShow(); });
}

}  // namespace kqvx::window

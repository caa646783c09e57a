#pragma once
// The main window: every device event reaches it through WMDeviceEvent, and its
// handle is FormHandle from creation until it closes.

#include <gtk/gtk.h>

#include <cstdint>

#include "platform/gui/form.h"
#include "platform/gui/message.h"

namespace kqvx::window {

class TWenkKQVx : public platform::gui::Form {
 public:
  // Runs FormCreate; the window shows when the application's loop starts.
  TWenkKQVx();

  // The one entry of WM_DEVICEEVENT: the first parameter is the event code, the
  // second its argument. Codes the window does not know are ignored.
  void WMDeviceEvent(const platform::gui::Message& message);

  // The device address that the online address change returns to; taken from
  // the settings when the window is shown.
  std::uint8_t SavedDeviceAddress = 0;

 protected:
  void OnMessage(const platform::gui::Message& message) override;

 private:
  void ApplyApplicationProperties();
  void FormCreate();
  void FormShow();
  void FormClose();

  static void OnShowSignal(GtkWidget* widget, gpointer self);
};

}  // namespace kqvx::window

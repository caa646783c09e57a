#include "platform/gui/form.h"

#include <gdk/gdkkeysyms.h>

#include "platform/gui/gtk_text.h"
#include "platform/gui/handler_call.h"
#include "platform/gui/keyboard_state.h"
#include "platform/gui/virtual_key.h"

namespace kqvx::platform::gui {

Form::Form()
    : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      layout_(gtk_vbox_new(FALSE, 0)),
      clientArea_(gtk_fixed_new()),
      handle_(Application::Instance().RegisterWindow(
          [this](const Message& message) { OnMessage(message); })) {
  gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
  gtk_box_pack_end(GTK_BOX(layout_), clientArea_, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window_), layout_);
  // Always there; the window itself shows when the application shows it.
  gtk_widget_show(clientArea_);
  gtk_widget_show(layout_);
  g_signal_connect(window_, "delete-event", G_CALLBACK(&Form::OnDeleteEvent), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(&Form::OnKeyPress), nullptr);
  g_signal_connect(window_, "key-release-event", G_CALLBACK(&Form::OnKeyRelease), this);
  // The hints of the controls show as tooltips all over the window.
  g_object_set(gtk_widget_get_settings(window_), "gtk-enable-tooltips", TRUE, nullptr);
  g_signal_connect_after(window_, "realize", G_CALLBACK(&Form::OnRealize), nullptr);
}

Form::~Form() {
  Application& application = Application::Instance();
  application.UnregisterWindow(handle_);
  if (application.MainWindow() == window_) {
    application.SetMainWindow(nullptr);
  }
  gtk_widget_destroy(window_);
}

void Form::SetCaption(const std::string& caption) {
  caption_ = caption;
  gtk_window_set_title(GTK_WINDOW(window_), ValidUtf8(caption_).c_str());
}

void Form::SetClientSize(int width, int height) {
  clientWidth_ = width;
  gtk_widget_set_size_request(clientArea_, width, height);
}

bool Form::Close() {
  if (OnCloseQuery && !OnCloseQuery()) {
    return false;
  }
  if (OnClose) {
    OnClose();
  }
  gtk_widget_hide(window_);
  Application& application = Application::Instance();
  if (application.MainWindow() == window_) {
    application.Terminate();
  }
  return true;
}

void Form::OnMessage(const Message&) {}

gboolean Form::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
  CallHandler("close", [self] { static_cast<Form*>(self)->Close(); });
  return TRUE;  // the window is ours to hide, never GTK's to destroy
}

// GTK binds Ctrl+F1 to popping up the focused control's tooltip and Shift+F1
// to its "what's this" help. F1 is the window's help key, with any modifier
// (OnKeyUp): these presses go no further.
gboolean Form::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer) {
  const bool f1 = event->keyval == GDK_KEY_F1 || event->keyval == GDK_KEY_KP_F1;
  return f1 && (event->state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK)) != 0 ? TRUE : FALSE;
}

// Connected before the window hands the key on to the control with the focus.
gboolean Form::OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer self) {
  CallIfSet("key released", static_cast<Form*>(self)->OnKeyUp, VirtualKeyOf(*event),
            ShiftStateOf(event->state));
  return FALSE;
}

// A fixed-size window: no maximise button, no resizing through the window manager.
void Form::OnRealize(GtkWidget* widget, gpointer) {
  GdkWindow* window = gtk_widget_get_window(widget);
  gdk_window_set_decorations(
      window, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU |
                                           GDK_DECOR_MINIMIZE));
  gdk_window_set_functions(
      window, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_MINIMIZE | GDK_FUNC_CLOSE));
}

}  // namespace kqvx::platform::gui

#pragma once
// A toplevel window of fixed size: caption, client area, a window handle whose
// messages go to OnMessage, and the close query. Closing the application's main
// window ends the application.

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "platform/gui/application.h"

namespace kqvx::platform::gui {

class Form {
public:
  Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  virtual ~Form();

  WindowHandle Handle() const { return handle_; }
  GtkWidget* Window() const { return window_; }
  // The vertical box of the window: a menu bar goes above the client area.
  GtkWidget* Layout() const { return layout_; }
  // The client area, where controls are placed at fixed positions.
  GtkWidget* ClientArea() const { return clientArea_; }

  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  // The user cannot change this size.
  void SetClientSize(int width, int height);
  int ClientWidth() const { return clientWidth_; }

  // As when the user closes the window: asks OnCloseQuery, then runs OnClose and
  // hides the window. Returns whether it closed.
  bool Close();

  // Whether the window may close; closes when not set.
  std::function<bool()> OnCloseQuery;
  std::function<void()> OnClose;
  // Key preview: every key released while the window is active, before the
  // control with the focus gets it. keyCode as virtual_key.h gives it,
  // shiftState as ShiftState flags (keyboard_state.h).
  std::function<void(unsigned keyCode, unsigned shiftState)> OnKeyUp;

protected:
  // Messages posted or sent to Handle().
  virtual void OnMessage(const Message& message);

private:
  static gboolean OnDeleteEvent(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer unused);
  static gboolean OnKeyRelease(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static void OnRealize(GtkWidget* widget, gpointer unused);

  GtkWidget* window_;
  GtkWidget* layout_;
  GtkWidget* clientArea_;
  WindowHandle handle_;
  std::string caption_;
  int clientWidth_ = 0;
};

}  // namespace kqvx::platform::gui

#pragma once
// Fixture for the controls: a form on the X display, shown, whose client area
// takes the controls of a test.

#include <memory>

#include "platform/gui/control.h"
#include "support/gui_application.h"
#include "support/gui_input.h"

namespace kqvx::test {

// While it lives, a message box still open after ten seconds is closed and the
// test fails, so a box that a key did not answer cannot hang the test.
class BoxWatchdog {
public:
  BoxWatchdog() : source_(g_timeout_add_seconds(10, &BoxWatchdog::Expire, &source_)) {}
  BoxWatchdog(const BoxWatchdog&) = delete;
  BoxWatchdog& operator=(const BoxWatchdog&) = delete;
  ~BoxWatchdog() {
    if (source_ != 0) {
      g_source_remove(source_);
    }
  }

private:
  static gboolean Expire(gpointer source) {
    ADD_FAILURE() << "the message box was not answered";
    if (GtkWidget* box = OpenMessageBox()) {
      gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_DELETE_EVENT);
    }
    *static_cast<guint*>(source) = 0;
    return G_SOURCE_REMOVE;
  }

  guint source_;
};

class ToolkitTest : public GuiApplication {
protected:
  void SetUp() override {
    GuiApplication::SetUp();
    form = std::make_unique<ProbeForm>();
    form->SetClientSize(400, 200);
    app.SetMainWindow(form->Window());
  }

  void TearDown() override {
    form.reset();
    GuiApplication::TearDown();
  }

  // Places the control and shows the form.
  void Show(platform::gui::Control& control, int width = 0, int height = 0) {
    control.PlaceIn(form->ClientArea(), 10, 10, width, height);
    ASSERT_TRUE(ShowAndWait(form->Window()));
  }

  GtkWidget* Window() const { return form->Window(); }

  std::unique_ptr<ProbeForm> form;
};

}  // namespace kqvx::test

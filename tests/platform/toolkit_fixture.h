#pragma once
// Fixture for the controls: a form on the X display, shown, whose client area
// takes the controls of a test.

#include <memory>

#include "platform/gui/control.h"
#include "support/gui_application.h"
#include "support/gui_input.h"

namespace kqvx::test {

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

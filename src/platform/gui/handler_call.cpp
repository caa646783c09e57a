/*
 * Reports an exception caught in a handler on stderr first, then shows its text in an error box
 * with the application's title.
 */
#include "platform/gui/handler_call.h"

#include <string>

#include "platform/guarded_call.h"
#include "platform/gui/application.h"

namespace kqvx::platform::gui {

void ReportHandlerError(std::string_view where) noexcept {
  ReportCurrentException(where);
  try {
    Application& application = Application::Instance();
    // The box needs a running toolkit and the GUI thread; otherwise the stderr report stands
    // alone.
    if (application.HasToolkit() && application.IsGuiThread()) {
      application.MessageBox(CurrentExceptionText(), application.Title(), BoxKind::Error,
                             BoxButtons::Ok);
    }
  } catch (...) {
    // The box itself failed; stderr has the report.
    ReportCurrentException("error box");
  }
}

}  // namespace kqvx::platform::gui

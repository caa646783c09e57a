#pragma once
// The toolkit ends the process with status 1 on the first X protocol error it
// has not trapped, dropping whatever the program has not saved. Such errors
// come, for one, from requests on a window that another client has destroyed
// under us (BadWindow, BadDrawable, RenderBadPicture, ...) before the toolkit
// has read the destruction itself. A protocol error leaves the connection
// sound (a lost connection is the I/O error, handled with the session's end),
// so it is reported on stderr and the program goes on. The toolkit's traps put
// their own handler in place while they are active and keep working.

namespace kqvx::platform::gui {

// GUI thread, after the toolkit is initialised.
void ReportXErrorsAndGoOn();

}  // namespace kqvx::platform::gui

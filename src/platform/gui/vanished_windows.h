#pragma once
// Another client may destroy one of our X windows under us (a tool like
// `xdotool windowclose`). Until the toolkit has read the destruction, requests
// on that window fail with BadWindow or BadDrawable, and the toolkit would end
// the process on the first of them, dropping what the program has not saved.
// Those two errors are ignored; every other error goes to the toolkit as before.

namespace kqvx::platform::gui {

// GUI thread, after the toolkit is initialised.
void IgnoreErrorsOnVanishedWindows();

}  // namespace kqvx::platform::gui

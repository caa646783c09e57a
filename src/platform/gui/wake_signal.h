#pragma once
// A wake-up of the GUI thread's loop that any thread may raise without
// touching the toolkit's own data: an eventfd that the loop watches. The
// toolkit's locks are invisible to the thread sanitizer, and the descriptor
// keeps the hand-over between the threads in plain sight. The watch runs at
// idle priority, after the toolkit's events, layout and drawing, also inside
// nested loops; raises that come before it runs wake it once.

#include <glib.h>

#include <functional>

#include "platform/unique_fd.h"

namespace kqvx::platform::gui {

class WakeSignal {
public:
  // GUI thread, with the toolkit: `onWake` runs there after each wake.
  explicit WakeSignal(std::function<void()> onWake);
  WakeSignal(const WakeSignal&) = delete;
  WakeSignal& operator=(const WakeSignal&) = delete;
  ~WakeSignal();

  // Any thread; never blocks.
  void Raise();

private:
  static gboolean OnReadable(gint fd, GIOCondition condition, gpointer self);

  std::function<void()> onWake_;
  UniqueFd fd_;
  guint source_ = 0;
};

}  // namespace kqvx::platform::gui

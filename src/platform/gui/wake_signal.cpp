#include "platform/gui/wake_signal.h"

#include <glib-unix.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>


namespace kqvx::platform::gui {

WakeSignal::WakeSignal(std::function<void()> onWake)
    : onWake_(std::move(onWake)), fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (!fd_.Valid()) {
    throw std::system_error(errno, std::generic_category(), "eventfd");
  }
  GSource* source = g_unix_fd_source_new(fd_.Get(), G_IO_IN);
  g_source_set_priority(source, G_PRIORITY_DEFAULT_IDLE);
  // A wake handler may open a nested loop (a message box), where the next
  // wakes must still come through.
  g_source_set_can_recurse(source, TRUE);
  g_source_set_callback(source, G_SOURCE_FUNC(&WakeSignal::OnReadable), this, nullptr);
  source_ = g_source_attach(source, nullptr);
  g_source_unref(source);
}

WakeSignal::~WakeSignal() { g_source_remove(source_); }

void WakeSignal::Raise() {
  const std::uint64_t one = 1;
  // Non-blocking: fails only when the counter would overflow, and then a wake
  // is pending anyway.
  [[maybe_unused]] const ssize_t written = write(fd_.Get(), &one, sizeof one);
}

gboolean WakeSignal::OnReadable(gint fd, GIOCondition, gpointer self) {
  std::uint64_t raised = 0;  // read to clear the counter; how many does not matter
  [[maybe_unused]] const ssize_t cleared = read(fd, &raised, sizeof raised);
  static_cast<WakeSignal*>(self)->onWake_();
  return G_SOURCE_CONTINUE;
}

}  // namespace kqvx::platform::gui

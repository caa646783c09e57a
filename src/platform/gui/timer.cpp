#include "platform/gui/timer.h"

#include <glib.h>

#include <utility>

#include "platform/gui/handler_call.h"

namespace kqvx::platform::gui {

Timer::Timer(std::string name, unsigned intervalMs)
    : name_(std::move(name)), intervalMs_(intervalMs) {}

Timer::~Timer() { SetEnabled(false); }

void Timer::SetEnabled(bool enabled) {
  if (enabled == Enabled()) {
    return;
  }
  if (enabled) {
    sourceId_ = g_timeout_add(intervalMs_, &Timer::OnTick, this);
  } else {
    g_source_remove(sourceId_);
    sourceId_ = 0;
  }
}

void Timer::Tick() { CallIfSet("timer", OnTimer); }

// A tick whose handler switched the timer off (or off and on again, which
// made a new source) ends this source.
int Timer::OnTick(void* self) {
  auto* timer = static_cast<Timer*>(self);
  const guint source = g_source_get_id(g_main_current_source());
  timer->Tick();
  return timer->sourceId_ == source ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

}  // namespace kqvx::platform::gui

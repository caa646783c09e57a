#pragma once
// A timer on the GUI thread's loop: while enabled, OnTimer runs every Interval
// milliseconds, the first time one interval after it was enabled. Enabling an
// enabled timer changes nothing; disabling it stops the ticks.

#include <functional>
#include <string>

namespace kqvx::platform::gui {

class Timer {
public:
  explicit Timer(std::string name, unsigned intervalMs = 1000);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer();

  bool Enabled() const { return sourceId_ != 0; }
  void SetEnabled(bool enabled);
  unsigned Interval() const { return intervalMs_; }

  std::function<void()> OnTimer;
  // Tests: runs one tick as the loop would.
  void Tick();

private:
  static int OnTick(void* self);

  std::string name_;
  unsigned intervalMs_;
  unsigned sourceId_ = 0;
};

}  // namespace kqvx::platform::gui

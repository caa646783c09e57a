#pragma once
// Keeps the settings a terminal had when we took it, and puts them back when we
// let it go, so the next user of the device finds it as it was.

#include <termios.h>

namespace kqvx::platform {

class SavedTermios {
public:
  SavedTermios() = default;
  SavedTermios(const SavedTermios&) = delete;
  SavedTermios& operator=(const SavedTermios&) = delete;
  ~SavedTermios() { Restore(); }

  // Remembers the settings of terminal `fd`, which must stay open until
  // Restore(). Returns the error number (0 on success).
  int Save(int fd);
  // Puts the remembered settings back, once.
  void Restore();

private:
  int fd_ = -1;  // not owned; -1 when nothing is remembered
  termios saved_{};
};

}  // namespace kqvx::platform

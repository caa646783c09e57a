#include "shell/settings.h"

namespace kqvx::shell {

namespace {

std::string dataFolder;  // guarded by SharedTextLock()

}  // namespace

std::mutex& SharedTextLock() {
  static std::mutex lock;
  return lock;
}

std::string DataFolder() {
  std::lock_guard guard(SharedTextLock());
  return dataFolder;
}

bool DataFolderIs(std::string_view folder) {
  std::lock_guard guard(SharedTextLock());
  return dataFolder == folder;
}

void SetDataFolder(const std::string& folder) {
  std::string copy = folder;  // copied outside the lock, which is held only for the swap
  std::lock_guard guard(SharedTextLock());
  dataFolder.swap(copy);
}

}  // namespace kqvx::shell

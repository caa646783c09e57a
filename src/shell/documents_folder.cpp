#include <optional>

#include "shell/environment.h"
#include "shell/settings.h"

namespace kqvx::shell {

namespace {

std::mutex homeLock;
std::optional<std::string> homeFolder;  // guarded by homeLock; kept once determined

std::string WithFinalSeparator(std::string folder) {
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

// HOME, else the temporary folder: the first of TEMP, TMP, TMPDIR that is not empty, else /tmp/.
std::string HomeFromEnvironment() {
  for (const char* name : {"HOME", "TEMP", "TMP", "TMPDIR"}) {
    std::string value = EnvironmentValue(name);
    if (!value.empty()) return WithFinalSeparator(value);
  }
  return "/tmp/";
}

}  // namespace

std::string DocumentsFolder() {
  std::lock_guard guard(homeLock);
  if (!homeFolder) homeFolder = HomeFromEnvironment();
  return *homeFolder + "Documents/";
}

void ForgetHomeFolderForTest() {
  std::lock_guard guard(homeLock);
  homeFolder.reset();
}

}  // namespace kqvx::shell

// "Open Folder with Data" hands the folder to the desktop's handler for
// folders as one argument: a name with quotes and command substitutions runs
// no shell. The handler is a script of the test, made the default for folders
// before anything of GLib reads the desktop's folders.

#include <gtest/gtest.h>
#include <glib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "window/open_folder.h"

// GIO looks up and watches the desktop's folders on GLib's own worker thread,
// guarded by GLib's locks, which are futexes the thread sanitizer cannot see:
// GLib's reads there of strings the test's thread made look like races. This
// program runs nothing of ours on another thread, so GLib's reports are
// ignored here alone.
extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions() { return "race:libglib-2.0.so.0\n"; }

namespace kqvx::test {
namespace {

namespace fs = std::filesystem;

struct DesktopWithTestHandler {
  fs::path root = fs::temp_directory_path() / ("kqvx-open-" + std::to_string(getpid()));
  fs::path record = root / "argument";

  DesktopWithTestHandler() {
    fs::remove_all(root);
    const fs::path apps = root / "data" / "applications";
    fs::create_directories(apps);
    const fs::path script = root / "handler.sh";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    std::ofstream(apps / "kqvx-test-files.desktop")
        << "[Desktop Entry]\nType=Application\nName=Files\nExec=" << script.string()
        << " %f\nMimeType=inode/directory;\n";
    std::ofstream(apps / "mimeapps.list")
        << "[Default Applications]\ninode/directory=kqvx-test-files.desktop\n";
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", apps.c_str(), 1);
  }
  ~DesktopWithTestHandler() { fs::remove_all(root); }
};

// Set up before main, so GLib first reads these folders.
const DesktopWithTestHandler desktop;

std::string RecordedArgument(std::chrono::seconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  std::string argument;
  while (argument.empty() && std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(desktop.record);
    std::getline(in, argument, '\0');
    std::this_thread::yield();
  }
  return argument;
}

TEST(OpenFolderTest, HandsThePathToTheHandlerAsOneArgumentWithoutAShell) {
  const fs::path folder = desktop.root / "host \"a\" $(touch pwned) `touch pwned2`; touch x";
  fs::create_directories(folder);
  ASSERT_TRUE(window::OpenFolder(folder.string()));
  EXPECT_EQ(RecordedArgument(std::chrono::seconds(10)), folder.string());
  for (const char* name : {"pwned", "pwned2", "x"}) {
    EXPECT_FALSE(fs::exists(name)) << name;
    EXPECT_FALSE(fs::exists(desktop.root / name)) << name;
  }
}

TEST(OpenFolderTest, FailsForAFolderThatDoesNotExist) {
  EXPECT_FALSE(window::OpenFolder((desktop.root / "missing").string()));
}

}  // namespace
}  // namespace kqvx::test

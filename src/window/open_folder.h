#pragma once
// Asks the desktop to open a folder with its default handler for folders.

#include <string>

namespace kqvx::window {

// The path goes to the handler as one argument, never through a shell. False
// when the folder does not exist or no handler could be started.
bool OpenFolder(const std::string& path);

}  // namespace kqvx::window

#pragma once
// Where the lines of the communication log go: the main window installs its
// AddLog here; worker threads reach it through the synchronous call.

#include <functional>
#include <string>

namespace kqvx::shell {

using CommLogSink = std::function<void(const std::string&)>;

// GUI thread only.
void SetCommLogSink(CommLogSink sink);
// GUI thread only: adds the line (the sink puts the time stamp in front);
// does nothing while no sink is installed.
void AddCommLog(const std::string& text);

}  // namespace kqvx::shell

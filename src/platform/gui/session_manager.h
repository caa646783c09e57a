#pragma once
// A client of the desktop's session manager (XSMP), where one runs: its "save
// yourself" before a shut-down is the query, its "die" the end. A manager that
// goes away (crashed, restarted) leaves the program running without it.

#include <functional>

namespace kqvx::platform::gui {

// Connects when SESSION_MANAGER names a manager; returns whether it did.
bool ConnectToSessionManager(std::function<void()> queryEnd, std::function<void()> end);

}  // namespace kqvx::platform::gui

#pragma once
// The program body: the toolkit, the main window, the command line, the start-up
// requests and the help box, then the event loop until the main window closes.

namespace kqvx {

// Returns the exit status: 0 once the main window has closed, 1 without a display.
int MainProgram(int argc, char** argv);

}  // namespace kqvx

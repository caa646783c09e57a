#pragma once
// The program body: the toolkit, the main window, the command line, the start-up
// requests and the help box, then the event loop until the main window closes.

namespace kqvx {

// Without a display returns 1. Once the main window has closed, waits for the
// measurement file writer and ends the process with status 0.
int MainProgram(int argc, char** argv);

}  // namespace kqvx

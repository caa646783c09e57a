#pragma once
// The Help and About boxes of the main window's Help menu. GUI thread only.

#include <string>

namespace kqvx::shell {

// How to use the program, an empty line, then HelpText (the command-line options).
std::string HelpBoxText();
// Sixteen lines: the program, its version and build, the machine it runs on.
// Reads the processor's identity and the kernel's first; every other source is
// asked as its line is built.
std::string AboutText();

// A modal information box with one OK button under the caption "Information";
// returns when it has been closed.
void ShowInformationBox(const std::string& text);
// "Help..." and F1: the application title becomes "Wenk KQVx Energy Logger",
// then the Help box.
void ShowHelpBox();
// "About...": the About box.
void ShowAboutBox();

}  // namespace kqvx::shell

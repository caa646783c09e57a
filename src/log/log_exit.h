#pragma once
// The end of the program: samples already taken still reach the file.

namespace kqvx::log {

// After the window has closed (close, session end, lost display): ends the
// application's loop for good, so that a writer's error goes to stderr instead
// of a box; waits for a running writer; then hands over every snapshot still
// waiting, however few (StartFinalLogWrite), and waits for that writer too.
// Each wait is bounded, so a hung disk cannot hold the program for ever.
void FinishLogAtExit();

// Waits at most `timeoutMs` for the writer last started. True when none runs.
bool WaitForLogWriter(int timeoutMs);

}  // namespace kqvx::log

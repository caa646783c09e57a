/*
 * Entry point: sets up the globals, then returns whatever MainProgram returns.
 */
#include "main_program.h"
#include "shell/settings.h"

int main(int argc, char** argv) {
  kqvx::shell::InitGlobals();
  return kqvx::MainProgram(argc, argv);
}

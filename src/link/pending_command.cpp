/*
 * Holds the single pending-command slot and an atomic flag that tells the polling thread, without
 * a call to the GUI thread, whether a command may be waiting.
 */
#include "link/pending_command.h"

#include <atomic>

namespace kqvx::link {

TPendingCommand PendingCommand;

namespace {

std::atomic<bool> commandPosted{false};

}  // namespace

void PostCommand(const TPendingCommand& command) {
  PendingCommand.Device = command.Device;
  PendingCommand.FunctionCode = command.FunctionCode;
  PendingCommand.RegisterNo = command.RegisterNo;
  PendingCommand.CountOrData = command.CountOrData;
  PendingCommand.Kind = command.Kind;
  // The flag is raised only after every field of the slot is written.
  commandPosted.store(true);
}

bool CommandPosted() { return commandPosted.load(); }

void ClearCommandPosted() { commandPosted.store(false); }

void DropCommand() {
  PendingCommand.Kind = ckNone;
  ClearCommandPosted();
}

}  // namespace kqvx::link

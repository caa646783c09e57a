#pragma once
// One Modbus request that the window hands to the polling thread: the Comm
// tool's send button and the relay menu items. One slot, no queue: a command
// not yet taken is replaced by the next one.

#include <cstdint>

namespace kqvx::link {

enum TCommandKind : std::int32_t {
  ckNone = 0,    // nothing pending
  ckDump = 1,    // send, echo the request and log the whole reply
  ckSilent = 2,  // send and log only an exception text
};

struct TPendingCommand {
  TCommandKind Kind = ckNone;
  std::uint8_t Device = 0;  // TCP unit identifier or RTU device address
  std::uint8_t FunctionCode = 0;
  std::uint16_t RegisterNo = 0;   // register or coil address
  std::uint16_t CountOrData = 0;  // quantity (reads) or value (single writes)
};

// GUI thread only: the window writes it through PostCommand; the polling thread
// takes it through the synchronous call, which runs on the GUI thread too.
extern TPendingCommand PendingCommand;

// GUI thread: writes `command` into PendingCommand, Kind last, and tells the
// polling thread that a command waits.
void PostCommand(const TPendingCommand& command);
// Any thread: whether a command may wait. The polling thread asks the GUI
// thread for it only then, instead of waking it at every loop turn.
bool CommandPosted();
// GUI thread: PendingCommand is being taken.
void ClearCommandPosted();
// GUI thread: a command not yet taken goes.
void DropCommand();

}  // namespace kqvx::link

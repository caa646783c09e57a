#pragma once
// The command channel: one request of the window, sent in place of a poll.

#include "link/pending_command.h"
#include "link/transport.h"

namespace kqvx::link {

// Sends `command` to its own device and receives the reply. ckDump posts
// activity '1' and logs the echo of the request, "Received " with the reply's
// length, two blanks and its note, then what arrived in hexadecimal and as text
// (over RTU without the two CRC bytes). ckSilent posts activity '2' and logs
// only a note that is not empty. The note is the exception text of the
// command's answer, or "Recv Err: " and the receive's code when what arrived
// is not its answer. Other kinds send nothing.
void RunCommand(Transport& transport, const TPendingCommand& command, const StatusLogger& log);

}  // namespace kqvx::link

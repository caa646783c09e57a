#pragma once
// The command channel: one request of the window, sent in place of a poll.

#include "link/pending_command.h"
#include "link/transport.h"

namespace kqvx::link {

// Sends `command` to its own device and receives the reply. ckDump posts
// activity '1' and logs the echo of the request, "Received " with the reply's
// length, two blanks and its exception text, the reply in hexadecimal and as
// text (over RTU without the two CRC bytes). ckSilent posts activity '2' and
// logs only an exception text. Other kinds send nothing.
void RunCommand(Transport& transport, const TPendingCommand& command, const StatusLogger& log);

}  // namespace kqvx::link

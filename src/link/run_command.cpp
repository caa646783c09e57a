#include "link/run_command.h"

#include <algorithm>
#include <string>

#include "link/instrument_link.h"
#include "link/num_text.h"
#include "link/reply_readers.h"

namespace kqvx::link {
namespace {

// The two CRC bytes that end an RTU reply are no text.
constexpr int kRtuCrcLength = 2;

void Send(Transport& transport, const TPendingCommand& command, bool echo) {
  transport.Send(command.Device, command.FunctionCode, command.RegisterNo, command.CountOrData,
                 echo);
  transport.Receive();
}

// The exception text of the command's answer; when what came is not its answer
// (no reply, part of one, another request's), the receive's code instead, so
// that the log never passes an earlier reply off as this command's.
std::string ReplyNote(const Transport& transport) {
  const LinkState& state = transport.State();
  if (state.LinkError != 0) {
    return "Recv Err: " + IntToText(state.LinkError);
  }
  return ExceptionText(state.ReplyBuffer, transport.FunctionCodePos());
}

void LogReply(const Transport& transport, const StatusLogger& log) {
  const LinkState& state = transport.State();
  log("Received " + IntToText(state.ReplyLength) + "  " + ReplyNote(transport));
  log(HexDump(state.ReplyBuffer, state.ReplyLength));
  const int textLength =
      transport.IsRtu() ? std::max(state.ReplyLength - kRtuCrcLength, 0) : state.ReplyLength;
  log(AsciiDump(state.ReplyBuffer, textLength));
}

void LogNote(const Transport& transport, const StatusLogger& log) {
  const std::string text = ReplyNote(transport);
  if (!text.empty()) {
    log(text);
  }
}

}  // namespace

void RunCommand(Transport& transport, const TPendingCommand& command, const StatusLogger& log) {
  switch (command.Kind) {
    case ckDump:
      PostActivity('1');
      Send(transport, command, true);
      LogReply(transport, log);
      break;
    case ckSilent:
      PostActivity('2');
      Send(transport, command, false);
      LogNote(transport, log);
      break;
    case ckNone:
      break;
  }
}

}  // namespace kqvx::link

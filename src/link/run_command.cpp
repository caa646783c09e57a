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

std::string ReplyExceptionText(const Transport& transport) {
  return ExceptionText(transport.State().ReplyBuffer, transport.FunctionCodePos());
}

void LogReply(const Transport& transport, const StatusLogger& log) {
  const LinkState& state = transport.State();
  log("Received " + IntToText(state.ReplyLength) + "  " + ReplyExceptionText(transport));
  log(HexDump(state.ReplyBuffer, state.ReplyLength));
  const int textLength =
      transport.IsRtu() ? std::max(state.ReplyLength - kRtuCrcLength, 0) : state.ReplyLength;
  log(AsciiDump(state.ReplyBuffer, textLength));
}

void LogException(const Transport& transport, const StatusLogger& log) {
  const std::string text = ReplyExceptionText(transport);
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
      LogException(transport, log);
      break;
    case ckNone:
      break;
  }
}

}  // namespace kqvx::link

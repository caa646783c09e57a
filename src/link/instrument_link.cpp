#include "link/instrument_link.h"

#include "link/link_events.h"
#include "link/reply_readers.h"
#include "shell/device_event.h"

namespace kqvx::link {

void ReadBlock(InstrumentLink& link, TRegisterBlock block) {
  Transport& transport = link.LinkTransport();
  transport.Send(link.RequestDevice(), FcReadInputRegisters, block.Start, block.Quantity, false);
  transport.Receive();
}

bool ReplyCarriesData(const Transport& transport) {
  const LinkState& state = transport.State();
  return state.LinkError == 0 && !IsExceptionReply(state.ReplyBuffer, transport.FunctionCodePos());
}

// The loop-turn mark comes a hundred times a second; while it stands in the
// window already, posting it again would only wake the GUI thread to change
// nothing. Each polling thread remembers its own last mark.
void PostActivity(char mark) {
  thread_local char lastPosted = '\0';
  if (mark == '*' && lastPosted == '*') {
    return;
  }
  lastPosted = mark;
  PostLinkEvent(shell::evActivity, static_cast<unsigned char>(mark));
}

}  // namespace kqvx::link

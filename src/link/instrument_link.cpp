#include "link/instrument_link.h"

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

void PostActivity(char mark) {
  shell::PostDeviceEvent(shell::evActivity, static_cast<unsigned char>(mark));
}

}  // namespace kqvx::link

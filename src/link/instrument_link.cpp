#include "link/instrument_link.h"

#include "shell/device_event.h"

namespace kqvx::link {
namespace {

// Exception replies carry the function code with its high bit set.
constexpr std::uint8_t kExceptionBit = 0x80;

}  // namespace

void ReadBlock(InstrumentLink& link, TRegisterBlock block) {
  Transport& transport = link.LinkTransport();
  transport.Send(link.RequestDevice(), FcReadInputRegisters, block.Start, block.Quantity, false);
  transport.Receive();
}

bool ReplyCarriesData(const Transport& transport) {
  const LinkState& state = transport.State();
  return state.LinkError == 0 &&
         (state.ReplyBuffer.At(transport.FunctionCodePos()) & kExceptionBit) == 0;
}

void PostActivity(char mark) {
  shell::PostDeviceEvent(shell::evActivity, static_cast<unsigned char>(mark));
}

}  // namespace kqvx::link

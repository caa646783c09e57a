#include "link/poll_instrument.h"

#include "link/link_events.h"
#include "link/main_values.h"
#include "link/shared_data.h"
#include "platform/clock.h"
#include "shell/device_event.h"
#include "shell/settings.h"

namespace kqvx::link {
namespace {

// Drops stale input, sets the next due time from the moment after it, and
// clears the buffer so that nothing of an earlier reply is read as this one's.
void PreparePoll(Transport& transport) {
  transport.DropInput();
  LinkState& state = transport.State();
  state.NextPollTick = platform::MonotonicMs() + shell::Settings.PollDelayMs;
  state.ReplyBuffer = {};
}

// The main-value request and reply, with the activity marks where each
// transport has them.
void ReadMainValues(InstrumentLink& link) {
  Transport& transport = link.LinkTransport();
  const bool rtu = transport.IsRtu();
  if (!rtu) {
    PostActivity('>');
  }
  PreparePoll(transport);
  if (rtu) {
    PostActivity('>');
  }
  transport.Send(link.RequestDevice(), FcReadInputRegisters, MainValuesBlock.Start,
                 MainValuesBlock.Quantity, false);
  if (rtu) {
    PostActivity('<');
  }
  transport.Receive();
  if (!rtu) {
    PostActivity('<');
  }
}

TMeasurementRecord MainValues(const Transport& transport) {
  TMeasurementRecord values{};
  if (ReplyCarriesData(transport)) {
    DecodeMainValues(transport.State().ReplyBuffer, transport.DataPos(0), values);
  }
  return values;
}

void ReadKqv3Blocks(InstrumentLink& link) {
  Transport& transport = link.LinkTransport();
  ReadBlock(link, Kqv3ModulesBlock);
  const bool moduleWhole = ReplyCarriesData(transport);
  const TReplyBuffer moduleReply = transport.State().ReplyBuffer;
  ReadBlock(link, Kqv3ClockBlock);
  if (moduleWhole && ReplyCarriesData(transport)) {
    PostLinkEvent(shell::evModulesReady, moduleReply.At(transport.DataPos(Kqv3RelayBitsByte)),
                  [&] { SetKqv3Blocks(moduleReply, transport.State().ReplyBuffer); });
  }
}

void ReadInternalBlock(InstrumentLink& link) {
  Transport& transport = link.LinkTransport();
  ReadBlock(link, Kqv1IoBlock);
  if (ReplyCarriesData(transport)) {
    const TReplyBuffer& reply = transport.State().ReplyBuffer;
    PostLinkEvent(shell::evInternalIoReady, reply.At(transport.DataPos(Kqv1RelayBitsByte)),
                  [&] { SetModuleBlock(reply); });
  }
}

void ReadModuleBlocks(InstrumentLink& link) {
  if (link.LinkTransport().State().IsKQV3) {
    ReadKqv3Blocks(link);
  } else {
    ReadInternalBlock(link);
  }
}

// The values go into the window's queue with their event, so that each
// evValuesReady takes its own poll's values.
void AnnounceValues(const TMeasurementRecord& values) {
  PostLinkEvent(shell::evValuesReady, 0, [&] { AnnounceMainValues(values); });
}

}  // namespace

// The window sees the values announced before the module blocks over RTU and
// after them over TCP.
void PollInstrument(InstrumentLink& link) {
  ReadMainValues(link);
  const TMeasurementRecord values = MainValues(link.LinkTransport());
  const bool rtu = link.LinkTransport().IsRtu();
  if (rtu) {
    AnnounceValues(values);
  }
  ReadModuleBlocks(link);
  if (!rtu) {
    AnnounceValues(values);
  }
}

}  // namespace kqvx::link

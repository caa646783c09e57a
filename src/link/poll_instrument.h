#pragma once
// One poll: the 35 main values into CurrentRecord, then the module block (and
// on a KQV3 the clock block), each announced by its event.

#include "link/instrument_link.h"

namespace kqvx::link {

// Run when a poll is due; sets NextPollTick to PollDelayMs after its drop step.
// A main-value reply that failed, is no answer to its request or is an
// exception reply gives 35 zeros, and evValuesReady is posted all the same.
// Module and clock blocks are replaced, and their event posted, only from
// replies that came whole and answer their requests, a KQV3's two blocks only
// together from one poll; otherwise they keep the last poll's bytes.
void PollInstrument(InstrumentLink& link);

}  // namespace kqvx::link

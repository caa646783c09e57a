#pragma once
// Identification: which instrument answers (KQV3, KQV1, neither), its names,
// relay outputs and network settings, and the folder of its measurement files.

#include "link/instrument_link.h"

namespace kqvx::link {

// Once per connection, before the poll loop. Replies are not checked: a reply
// that failed leaves the previous one's bytes to be read, and the type tests
// then normally fail. Sets IsKQV3, InstrumentInfo and DataFolder; posts
// evInstrumentKind, evDO1Present, evDO2Present and evNetworkInfoReady.
void IdentifyInstrument(InstrumentLink& link);

}  // namespace kqvx::link

#pragma once
// Identification: which instrument answers (KQV3, KQV1, neither), its names,
// relay outputs and network settings, and the folder of its measurement files.

#include "link/instrument_link.h"

namespace kqvx::link {

// Once per connection, before the poll loop. Only a reply that came whole and
// answers its request is read; any other reads as zero bytes, so its texts are
// empty, its numbers 0 and its MAC texts those of six zero bytes, and the type
// tests then fail. Sets IsKQV3, InstrumentInfo and DataFolder; posts
// evInstrumentKind, evDO1Present, evDO2Present and evNetworkInfoReady.
void IdentifyInstrument(InstrumentLink& link);

}  // namespace kqvx::link

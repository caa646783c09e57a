#pragma once
// The page texts of the modules: the KQV1's internal input/output module, a
// KQV3 temperature module and the network module. Positions as received, over
// RTU when `rtu`.

#include <cstdint>
#include <string>

#include "link/instrument_info.h"
#include "link/reply_buffer.h"

namespace kqvx::window {

struct TInternalModule {
  std::int32_t DI1 = 0;  // pulse counters of the digital inputs
  std::int32_t DI2 = 0;
  std::string Text;
};

// The KQV1 internal block: main unit, instrument time and date, the two digital
// inputs with their pulse counters, utilisation and MAC address.
TInternalModule ReadInternalModule(const link::TReplyBuffer& block, bool rtu,
                                   const link::TInstrumentInfo& info);

// The two temperatures of module slot 1 to 4 in the KQV3 module block, in °C as
// they come: "23 °C\n65535 °C".
std::string TemperatureText(const link::TReplyBuffer& moduleBlock, bool rtu, int slot);

// The instrument's one set of network texts, a line each.
std::string NetworkText(const link::TInstrumentInfo& info);

}  // namespace kqvx::window

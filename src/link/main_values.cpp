/*
 * Fills the record's 35 values from the reply buffer, scaling each by RecordValueFactor.
 */
#include "link/main_values.h"

#include "link/register_map.h"
#include "link/reply_readers.h"

namespace kqvx::link {

void DecodeMainValues(const TReplyBuffer& buffer, int dataPos0, TMeasurementRecord& record) {
  for (int i = 0; i < MainValueCount; ++i) {
    // Value 10 (P01) read as 1.5 is stored as 1500.
    RecordValue(record, i) =
        ReadFloatBE(buffer, dataPos0 + MainValueBytes * i) * RecordValueFactor(i);
  }
}

}  // namespace kqvx::link

// A poll over replies the fuzzer writes, over TCP or RTU framing, on a KQV3 or
// not: the main values are decoded from a reply that carries data and are zero
// otherwise, always finite, and the module blocks change only from whole replies.

#include <algorithm>
#include <cmath>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/scripted_transport.h"
#include "link/main_values.h"
#include "link/poll_instrument.h"
#include "link/reply_readers.h"
#include "link/shared_data.h"

namespace kqvx::fuzz {
namespace {

using link::TReplyBuffer;

bool Same(const TReplyBuffer& a, const TReplyBuffer& b, std::size_t count) {
  return std::equal(a.Bytes.begin(), a.Bytes.begin() + static_cast<std::ptrdiff_t>(count),
                    b.Bytes.begin());
}

void CheckMainValues(const ScriptedTransport& transport) {
  const ScriptedTransport::Reply& reply = transport.Replies().front();
  // The poll's values, as the refresh of its evValuesReady takes them.
  const link::TMeasurementRecord record = link::TakeAnnouncedRecord(0, 0);
  for (int i = 0; i < link::MainValueCount; ++i) {
    const double value = link::RecordValue(record, i);
    const double expected =
        reply.carriesData ? link::ReadFloatBE(reply.state.ReplyBuffer,
                                              transport.DataPos(i * link::MainValueBytes)) *
                                link::RecordValueFactor(i)
                          : 0.0;
    Require(std::isfinite(value) && value == expected,
            "value i from data bytes 4i to 4i+3 of a reply that carries data, else 0");
  }
}

void CheckModuleBlocks(const ScriptedTransport& transport, const link::TModuleBlocks& before,
                       bool kqv3) {
  const link::TModuleBlocks after = link::ModuleBlocks();
  const auto& replies = transport.Replies();
  const bool whole = kqv3 ? replies[1].carriesData && replies[2].carriesData
                          : replies[1].carriesData;
  const link::TModuleBlocks expected =
      !whole ? before
             : link::TModuleBlocks{replies[1].state.ReplyBuffer,
                                   kqv3 ? replies[2].state.ReplyBuffer : before.ClockBlock};
  Require(Same(after.ModuleBlock, expected.ModuleBlock, link::ReplyBufferSize) &&
              Same(after.ClockBlock, expected.ClockBlock, link::ClockBlockLength),
          "module blocks only from whole replies, a KQV3's only both together");
}

// The decoder alone, at any position near the buffer: finite values and no
// read outside.
void CheckDecoderAt(const TReplyBuffer& buffer, int dataPos0) {
  link::TMeasurementRecord record{};
  link::DecodeMainValues(buffer, dataPos0, record);
  for (int i = 0; i < link::MainValueCount; ++i) {
    Require(std::isfinite(link::RecordValue(record, i)), "decoded values are finite");
  }
}

}  // namespace

void RunTarget(FuzzInput& input) {
  const bool rtu = input.Flag();
  const bool kqv3 = input.Flag();
  // The decoder's callers give it a data position within the buffer.
  const auto dataPos = static_cast<int>(input.Between(-8, link::ReplyBufferSize + 8));
  ScriptedTransport transport(input, rtu, [](const std::string&) {});
  transport.State().IsKQV3 = kqv3;
  ScriptedLink link(transport);
  const link::TModuleBlocks before = link::ModuleBlocks();
  link::PollInstrument(link);

  Require(transport.Replies().size() == (kqv3 ? 3U : 2U), "main values, then the module blocks");
  CheckMainValues(transport);
  CheckModuleBlocks(transport, before, kqv3);
  CheckDecoderAt(transport.Replies().front().state.ReplyBuffer, dataPos);
}

}  // namespace kqvx::fuzz

#include "fault_phases.h"

#include <utility>

#include "support/sim_registers.h"

namespace kqvx::test {
namespace {

using std::chrono::seconds;

// Short phases stay below the ten errors that lose the link over TCP; the
// closed connection and the long silence lose it. Over RTU a spoiled reply is
// an error at once, so most of its phases lose the link.
constexpr seconds kShort{4};
constexpr seconds kLong{20};
// How long a reply may come after its request and still count: the program's
// reply time-outs (600 ms over TCP, 500 ms over RTU at 9600 baud).
constexpr int kTcpReplyMs = 600;
constexpr int kRtuReplyMs = 500;
// The pause inside a reply that the RTU link bridges as one reply.
constexpr int kRtuBridgedGapMs = 50;
// A reply this late comes after the program has given up on it, well inside
// the wait for a later request of the same poll (TCP 650-1300 ms, RTU
// 1000-1500 ms), which takes it and drops it. Only the main-value request gets
// it, so the simulator catches up within the poll and every later sound reply
// comes in time.
constexpr int kLateMs = 1200;

Fault Late() { return Fault::Delay(kLateMs).ForRegister(kMainValueRegister); }

}  // namespace

std::vector<FaultPhase> FaultCycle(Transport transport) {
  const auto phase = [](std::string name, const Fault& fault, seconds length) {
    return FaultPhase{std::move(name), fault.ForReplies(Fault::kAllReplies), length};
  };
  if (transport == Transport::kTcp) {
    return {phase("silence", Fault::Silence(), kShort),
            phase("split reply", Fault::Split(200), kShort),
            phase("oversized reply", Fault::Oversized(600), kShort),
            phase("exception reply", Fault::Exception(4), kShort),
            phase("garbage", Fault::Garbage(64), kShort),
            phase("late reply", Late(), kShort),
            phase("closed connection", Fault::Close(), kShort),
            phase("long silence", Fault::Silence(), kLong)};
  }
  return {phase("silence", Fault::Silence(), kShort),
          phase("split reply", Fault::Split(20), kShort),
          phase("exception reply", Fault::Exception(4), kShort),
          phase("late reply", Late(), kShort),
          phase("bad CRC", Fault::BadCrc(), kShort),
          phase("oversized reply", Fault::Oversized(600), kShort),
          phase("garbage", Fault::Garbage(64), kShort),
          phase("long silence", Fault::Silence(), kLong)};
}

ReplyOutcome OutcomeOf(const std::optional<Fault>& fault, Transport transport) {
  if (!fault) {
    return ReplyOutcome::kValues;
  }
  const bool tcp = transport == Transport::kTcp;
  const auto values = [](bool brought) {
    return brought ? ReplyOutcome::kValues : ReplyOutcome::kNoValues;
  };
  switch (fault->kind) {
    case FaultKind::kSplit:
      // TCP reads on until the frame is whole. RTU bridges a pause shorter
      // than its wait between packets, so long as the simulator's second half
      // comes in time: a loaded machine may stall it past that wait.
      return tcp ? values(fault->value < kTcpReplyMs)
                 : (fault->value < kRtuBridgedGapMs ? ReplyOutcome::kEither
                                                    : ReplyOutcome::kNoValues);
    case FaultKind::kDelay:
      return values(fault->value < (tcp ? kTcpReplyMs : kRtuReplyMs));
    case FaultKind::kOversized:
      // TCP takes the first 512 bytes, which hold the whole sound reply; RTU
      // finds no CRC at the end of an oversized frame.
      return values(tcp);
    case FaultKind::kBadCrc:
      // A TCP frame has no CRC: the reply goes out sound.
      return values(tcp);
    default:
      return ReplyOutcome::kNoValues;
  }
}

}  // namespace kqvx::test

#include "fault_phases.h"

#include <utility>

#include "support/sim_registers.h"

namespace kqvx::test {
namespace {

using std::chrono::seconds;

constexpr seconds kShort{4};
constexpr seconds kLong{20};
// How long a reply may come after its request and still count: the program's
// reply time-outs (600 ms over TCP, 500 ms over RTU at 9600 baud).
constexpr int kTcpReplyMs = 600;
constexpr int kRtuReplyMs = 500;
// A reply this late comes after the program has given up on it, well inside
// the wait for a later request of the same poll (TCP 650-1300 ms, RTU
// 1000-1500 ms), which takes it and drops it. Only the main-value request gets
// it, so the simulator catches up within the poll and every later sound reply
// comes in time.
constexpr int kLateMs = 1200;

FaultPhase Phase(std::string name, const Fault& fault, seconds length = kShort) {
  return {std::move(name), fault.ForReplies(Fault::kAllReplies), length};
}

FaultPhase Late() {
  return Phase("late reply", Fault::Delay(kLateMs).ForRegister(kMainValueRegister));
}

// `rounds` rounds of the phases that keep the link (fewer than the ten errors
// that lose it, or none), then one that loses it, and so on for each that loses
// it. The rounds before a loss last about a minute: the first lost link comes
// after the program's first 52 s, so that it hands over the first batch, a
// short run sees a second lost link after that warm-up, and long runs spend a
// good part of their time in polls under changing faults rather than in the
// countdowns of lost links.
std::vector<FaultPhase> Interleaved(const std::vector<FaultPhase>& kept,
                                    const std::vector<FaultPhase>& lost, int rounds) {
  std::vector<FaultPhase> cycle;
  for (const FaultPhase& losing : lost) {
    for (int round = 0; round < rounds; ++round) {
      cycle.insert(cycle.end(), kept.begin(), kept.end());
    }
    cycle.push_back(losing);
  }
  return cycle;
}

}  // namespace

std::vector<FaultPhase> FaultCycle(Transport transport) {
  if (transport == Transport::kTcp) {
    return Interleaved({Phase("silence", Fault::Silence()), Phase("split reply", Fault::Split(200)),
                        Phase("oversized reply", Fault::Oversized(600)),
                        Phase("exception reply", Fault::Exception(4)),
                        Phase("garbage", Fault::Garbage(64)), Late()},
                       {Phase("closed connection", Fault::Close()),
                        Phase("long silence", Fault::Silence(), kLong)},
                       1);
  }
  // Over RTU each spoiled reply is an error at once, so most phases lose the
  // link. A split reply is left out: the link bridges a pause only while its
  // second half comes within 50 ms, which a loaded machine cannot promise (the
  // RTU transport tests, which run alone, show it).
  return Interleaved(
      {Phase("silence", Fault::Silence()), Phase("exception reply", Fault::Exception(4)), Late()},
      {Phase("bad CRC", Fault::BadCrc()), Phase("oversized reply", Fault::Oversized(600)),
       Phase("garbage", Fault::Garbage(64)), Phase("long silence", Fault::Silence(), kLong)},
      2);
}

bool BringsTheValues(const std::optional<Fault>& fault, Transport transport) {
  if (!fault) {
    return true;
  }
  const bool tcp = transport == Transport::kTcp;
  switch (fault->kind) {
    case FaultKind::kSplit:
      // TCP reads on until the frame is whole, within its reply time-out.
      return tcp && fault->value < kTcpReplyMs;
    case FaultKind::kDelay:
      return fault->value < (tcp ? kTcpReplyMs : kRtuReplyMs);
    case FaultKind::kOversized:
      // TCP takes the first 512 bytes, which hold the whole sound reply; RTU
      // finds no CRC at the end of an oversized frame.
      return tcp;
    case FaultKind::kBadCrc:
      // A TCP frame has no CRC: the reply goes out sound.
      return tcp;
    default:
      return false;
  }
}

}  // namespace kqvx::test

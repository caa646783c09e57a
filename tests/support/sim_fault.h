#pragma once
// Faults that a test scripts into the simulator's replies.
//
//   sim.InjectFault(Fault::Silence());                         // the next reply only
//   sim.InjectFault(Fault::Split(200).ForRegister(6));         // the next reply to register 6
//   sim.InjectFault(Fault::Silence().ForReplies(Fault::kAllReplies));
//   sim.InjectFault(Fault::Delay(700).ForRegister(6));         // a reply too late for its request
//   sim.InjectFault(Fault::Altered(0, 2));                     // RTU: a reply from address 2
//   sim.InjectFault(Fault::Garbage(64));                       // noise in place of the reply
//   sim.InjectFault(Fault::Echo());                            // the request sent back

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace kqvx::test {

enum class FaultKind {
  kSilence,    // no reply at all; the request is not carried out
  kSplit,      // the reply in two halves with `value` ms between them
  kOversized,  // the reply lengthened to `value` bytes
  kException,  // an exception reply with code `value`; the request is not carried out
  kBadCrc,     // RTU: the reply with a wrong CRC (TCP has none: the reply goes out sound)
  kClose,      // TCP: the connection closed in place of a reply (RTU: silence)
  kDelay,      // the sound reply after `value` ms; later requests wait behind it
  kAltered,    // the reply with its byte `at` (from 0) set to `value`, the RTU CRC refitted
  kGarbage,    // `value` bytes of noise in place of the reply; the request is not carried out
  kEcho,       // the request sent back as it came, as the reply; the request is not carried out
};

struct Fault {
  static constexpr int kAllReplies = -1;

  FaultKind kind = FaultKind::kSilence;
  int value = 0;
  std::size_t at = 0;                          // kAltered: the byte of the frame
  std::optional<std::uint16_t> startRegister;  // empty: a request of any start register
  int replies = 1;                             // how many replies it spoils, or kAllReplies

  static Fault Silence() { return Of(FaultKind::kSilence); }
  static Fault Split(int gapMs = 120) { return Of(FaultKind::kSplit, gapMs); }
  static Fault Oversized(int bytes = 600) { return Of(FaultKind::kOversized, bytes); }
  static Fault Exception(int code) { return Of(FaultKind::kException, code); }
  static Fault BadCrc() { return Of(FaultKind::kBadCrc); }
  static Fault Close() { return Of(FaultKind::kClose); }
  static Fault Delay(int ms) { return Of(FaultKind::kDelay, ms); }
  static Fault Altered(std::size_t at, std::uint8_t byte);
  static Fault Garbage(int bytes = 64) { return Of(FaultKind::kGarbage, bytes); }
  static Fault Echo() { return Of(FaultKind::kEcho); }

  Fault ForRegister(std::uint16_t start) const;
  Fault ForReplies(int count) const;

 private:
  static Fault Of(FaultKind kind, int value = 0);
};

// The scripted faults in the order they were given; thread-safe.
class FaultScript {
 public:
  void Add(const Fault& fault);
  void Clear();
  // The first fault that fits a request from `start`, counted as used once.
  std::optional<Fault> Take(std::uint16_t start);

 private:
  std::mutex mutex_;
  std::deque<Fault> faults_;
};

}  // namespace kqvx::test

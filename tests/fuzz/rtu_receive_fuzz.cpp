// The RTU receive over a line on which the fuzzer's bytes arrive in bursts at
// moments of its choosing, on a clock of the target's own (sleeping moves it
// on): a reply ends only after 50 ms of quiet, is kept as it came up to 512
// bytes, and is reported whole only when its CRC matches.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "link/modbus_frames.h"
#include "link/register_map.h"
#include "link/reply_match.h"
#include "link/rtu_transport.h"
#include "platform/clock.h"
#include "platform/serial_port.h"

namespace kqvx::fuzz {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int64_t kQuietMs = 50;
constexpr std::int64_t kNever = INT64_MAX;

struct Burst {
  std::int64_t at;  // ms on the line's clock
  Bytes bytes;
};

// The line and its clock. Input that has arrived waits until read; after the
// last burst the line may fail, as a pulled adapter does.
class ScriptedLine final : public platform::SerialPort {
 public:
  ScriptedLine(std::deque<Burst> bursts, std::int64_t failAt)
      : bursts_(std::move(bursts)), failAt_(failAt) {}

  void Sleep(std::uint32_t ms) { now_ += ms; }

  bool WaitWritable(int) override { return true; }
  int Write(std::span<const std::uint8_t>) override { return error_ = 0; }
  bool WaitReadable(int ms) override { return WaitFor(ms); }
  int WaitingBytes() override {
    if (now_ >= failAt_) {
      error_ = EIO;
      return 0;
    }
    error_ = 0;
    return static_cast<int>(Arrived());
  }
  std::vector<std::uint8_t> ReadPacket(int waitMs) override {
    error_ = 0;
    if (Arrived() == 0 && !WaitFor(waitMs)) {
      return {};
    }
    if (now_ >= failAt_) {
      error_ = EIO;
      return {};
    }
    Bytes packet;
    while (!bursts_.empty() && bursts_.front().at <= now_) {
      packet.insert(packet.end(), bursts_.front().bytes.begin(), bursts_.front().bytes.end());
      bursts_.pop_front();
    }
    handed_.insert(handed_.end(), packet.begin(), packet.end());
    lastReadAt_ = now_;
    return packet;
  }
  int LastError() const override { return error_; }

  // Bytes handed out so far, in order, and when the last read was.
  const Bytes& Handed() const { return handed_; }
  std::int64_t LastReadAt() const { return lastReadAt_; }
  std::int64_t NextArrival() const { return bursts_.empty() ? kNever : bursts_.front().at; }
  bool Done() const { return bursts_.empty(); }

 private:
  std::size_t Arrived() const {
    std::size_t count = 0;
    for (auto burst = bursts_.begin(); burst != bursts_.end() && burst->at <= now_; ++burst) {
      count += burst->bytes.size();
    }
    return count;
  }
  // Lets the clock run to the next arrival or failure, for at most `ms`.
  bool WaitFor(int ms) {
    const std::int64_t event = std::min(NextArrival(), failAt_);
    if (event <= now_ + ms) {
      now_ = std::max(now_, event);
      return true;
    }
    now_ += ms;
    return false;
  }

  std::deque<Burst> bursts_;
  std::int64_t failAt_;
  std::int64_t now_ = 0;
  std::int64_t lastReadAt_ = 0;
  Bytes handed_;
  int error_ = 0;
};

void CheckReceive(link::RtuTransport& transport, const ScriptedLine& line,
                  const link::TSentRequest& request) {
  const link::LinkState& state = transport.State();
  const link::TReplyBuffer before = state.ReplyBuffer;
  const std::size_t start = line.Handed().size();
  transport.Receive();
  const auto reply = std::span(line.Handed()).subspan(start);
  const std::size_t kept = std::min<std::size_t>(reply.size(), link::MaxReplyLength);
  Require(state.ReplyLength == static_cast<std::int32_t>(kept), "keeps what came, up to 512");
  for (int pos = 1; pos <= link::ReplyBufferSize; ++pos) {
    const auto i = static_cast<std::size_t>(pos - 1);
    Require(state.ReplyBuffer.At(pos) == (i < kept ? reply[i] : before.At(pos)),
            "the reply from position 1, the rest of the buffer untouched");
  }
  const std::int32_t timeout =
      -static_cast<std::int32_t>(state.RequestId) - link::ErrReceiveTimeoutBase;
  if (reply.empty()) {
    Require(state.LinkError == link::ErrRtuNoReply || state.LinkError == timeout ||
                (line.LastError() != 0 && state.LinkError == line.LastError()),
            "nothing read is no reply, a time-out or the failed read's error");
    return;
  }
  if (line.LastError() != 0) {
    Require(state.LinkError == line.LastError(), "a failed line gives its error");
    return;
  }
  Require(line.NextArrival() > line.LastReadAt() + kQuietMs,
          "a reply ends only after 50 ms of quiet");
  const bool whole = reply.size() <= link::MaxReplyLength && link::RtuCrcMatches(reply);
  const std::int32_t badCrc = -static_cast<std::int32_t>(state.RequestId) - link::ErrBadCrcBase;
  const bool answers = link::AnswersRequest(reply, true, request);
  Require(state.LinkError == (!whole ? badCrc : answers ? 0 : timeout),
          "whole only when the CRC matches, sound only when it answers the request");
}

}  // namespace

void RunTarget(FuzzInput& input) {
  const int baud = input.Flag() ? 19200 : 9600;
  const bool fails = input.Flag();
  std::deque<Burst> bursts;
  std::int64_t at = 0;
  while (!input.Empty()) {
    at += input.Between(0, 2500);
    const auto bytes = input.Take(static_cast<std::size_t>(input.Between(1, 600)));
    if (bytes.empty()) {
      break;
    }
    bursts.push_back({at, Bytes(bytes.begin(), bytes.end())});
  }
  ScriptedLine line(std::move(bursts), fails ? at + 1 : kNever);
  platform::SetSleepForTest([&line](std::uint32_t ms) { line.Sleep(ms); });
  link::RtuTransport transport(line, baud, [](const std::string&) {});
  // Each receive takes at least one burst or lets the reply time-out pass.
  for (int round = 0; round < 8 && !line.Done(); ++round) {
    const link::TSentRequest request{transport.State().RequestId, 1, link::FcReadInputRegisters,
                                     70};
    transport.Send(request.Device, request.FunctionCode, 6, request.CountOrData, false);
    CheckReceive(transport, line, request);
  }
  platform::SetSleepForTest({});
}

}  // namespace kqvx::fuzz

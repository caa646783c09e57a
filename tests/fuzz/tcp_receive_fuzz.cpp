// The TCP receive over a peer that sends the fuzzer's bytes in segments of any
// size and then falls silent, closes or fails: the receive takes whole frames
// until the one that answers its request, or reports what came and why it stopped.

#include <algorithm>
#include <cerrno>
#include <deque>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "link/modbus_frames.h"
#include "link/register_map.h"
#include "link/reply_match.h"
#include "link/tcp_transport.h"
#include "platform/tcp_socket.h"

namespace kqvx::fuzz {
namespace {

using Bytes = std::vector<std::uint8_t>;

enum class Ending { kSilence, kClosed, kFailed };

// The peer's side of the connection; it hands out each segment as one or more
// reads, never more than a read asks for.
class ScriptedSocket final : public platform::TcpSocket {
 public:
  ScriptedSocket(std::deque<Bytes> segments, Ending ending)
      : segments_(std::move(segments)), ending_(ending) {}

  bool WaitWritable(int) override { return true; }
  int Send(std::span<const std::uint8_t>) override { return error_ = 0; }
  bool WaitReadable(int) override {
    readable_ = !segments_.empty() || ending_ != Ending::kSilence;
    return readable_;
  }
  int ReadOnce(std::span<std::uint8_t> buffer) override {
    Require(!buffer.empty(), "a read asks for at least one byte");
    // The real read would block for as long as the peer stays silent.
    Require(readable_, "a read comes only after the socket was found readable");
    readable_ = false;
    if (segments_.empty()) {
      error_ = ending_ == Ending::kClosed ? ECONNRESET : EIO;
      return ending_ == Ending::kClosed ? 0 : -1;
    }
    Bytes& segment = segments_.front();
    const std::size_t count = std::min(buffer.size(), segment.size());
    std::copy_n(segment.begin(), count, buffer.begin());
    taken_.insert(taken_.end(), segment.begin(), segment.begin() + static_cast<std::ptrdiff_t>(count));
    segment.erase(segment.begin(), segment.begin() + static_cast<std::ptrdiff_t>(count));
    if (segment.empty()) {
      segments_.pop_front();
    }
    error_ = 0;
    return static_cast<int>(count);
  }
  int LastError() const override { return error_; }

  // Every byte read so far, in order.
  const Bytes& Taken() const { return taken_; }
  bool AllTaken() const { return segments_.empty(); }

 private:
  std::deque<Bytes> segments_;
  Ending ending_;
  Bytes taken_;
  bool readable_ = false;
  int error_ = 0;
};

// What the receive must have made of the bytes waiting: frames of other
// transactions are read whole and dropped, the first frame with the request's
// identifier is the reply (sound only when it names the request's unit and
// function), and a frame cut short reports what came and why it stopped.
struct Expected {
  std::size_t taken = 0;  // bytes read from the waiting ones
  Bytes last;             // the frame (or part) left in the buffer from position 1
  std::int32_t error = 0;
  int length = 0;
};

Expected ExpectedReceive(std::span<const std::uint8_t> waiting, const link::TSentRequest& request,
                         std::int32_t timeoutCode, Ending ending) {
  Expected expected;
  while (true) {
    const auto rest = waiting.subspan(expected.taken);
    const auto frame = static_cast<std::size_t>(link::TcpFrameLength(rest).value_or(6));
    if (rest.size() < frame) {
      expected.last.assign(rest.begin(), rest.end());
      expected.taken += rest.size();
      const auto got = static_cast<int>(rest.size());
      switch (ending) {
        case Ending::kSilence:
          expected.error = timeoutCode;
          expected.length = got;
          break;
        case Ending::kClosed:
          expected.error = ECONNRESET;
          expected.length = got;
          break;
        case Ending::kFailed:
          expected.error = EIO;
          expected.length = got > 0 ? got : -1;
          break;
      }
      return expected;
    }
    const auto whole = rest.first(frame);
    expected.taken += frame;
    if (link::CarriesRequestId(whole, request)) {
      expected.last.assign(whole.begin(), whole.end());
      expected.error = link::AnswersRequest(whole, false, request) ? 0 : timeoutCode;
      expected.length = static_cast<int>(frame);
      return expected;
    }
  }
}

void CheckReceive(link::TcpTransport& transport, const ScriptedSocket& socket, const Bytes& sent,
                  Ending ending, const link::TSentRequest& request) {
  const link::LinkState& state = transport.State();
  const std::size_t start = socket.Taken().size();
  transport.Receive();
  const std::size_t got = socket.Taken().size() - start;
  const Expected expected =
      ExpectedReceive(std::span(sent).subspan(start), request,
                      -static_cast<std::int32_t>(state.RequestId) - link::ErrReceiveTimeoutBase,
                      ending);
  Require(got == expected.taken, "reads whole frames up to the answer and not past it");
  Require(std::equal(expected.last.begin(), expected.last.end(), state.ReplyBuffer.Bytes.begin()),
          "the last frame read from position 1");
  Require(state.LinkError == expected.error && state.ReplyLength == expected.length,
          "the answer's code and length, or what came and why it stopped");
}

}  // namespace

void RunTarget(FuzzInput& input) {
  const auto ending = static_cast<Ending>(input.Between(0, 2));
  const int rounds = static_cast<int>(input.Between(1, 4));
  std::deque<Bytes> segments;
  Bytes sent;
  while (!input.Empty()) {
    const auto segment = input.Take(static_cast<std::size_t>(input.Between(1, 600)));
    if (segment.empty()) {
      break;
    }
    segments.emplace_back(segment.begin(), segment.end());
    sent.insert(sent.end(), segment.begin(), segment.end());
  }
  ScriptedSocket socket(std::move(segments), ending);
  link::TcpTransport transport(socket, [](const std::string&) {});
  for (int round = 0; round < rounds; ++round) {
    const link::TSentRequest request{transport.State().RequestId, 1, link::FcReadInputRegisters,
                                     70};
    transport.Send(request.Device, request.FunctionCode, 6, request.CountOrData, false);
    CheckReceive(transport, socket, sent, ending, request);
  }
  transport.DropInput();
  Require(socket.AllTaken(), "dropping input takes everything waiting");
}

}  // namespace kqvx::fuzz

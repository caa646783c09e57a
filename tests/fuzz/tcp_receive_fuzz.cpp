// The TCP receive over a peer that sends the fuzzer's bytes in segments of any
// size and then falls silent, closes or fails: the receive takes exactly the
// frame its header announces, or reports what came and why it stopped.

#include <algorithm>
#include <cerrno>
#include <deque>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "link/modbus_frames.h"
#include "link/register_map.h"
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

void CheckReceive(link::TcpTransport& transport, const ScriptedSocket& socket, const Bytes& sent,
                  Ending ending) {
  const link::LinkState& state = transport.State();
  const link::TReplyBuffer before = state.ReplyBuffer;
  const std::size_t start = socket.Taken().size();
  transport.Receive();
  const std::size_t got = socket.Taken().size() - start;
  const auto waiting = std::span(sent).subspan(start);
  const std::size_t frame = static_cast<std::size_t>(link::TcpFrameLength(waiting).value_or(6));
  Require(got == std::min(frame, waiting.size()), "reads the whole frame and not past it");
  for (int pos = 1; pos <= link::ReplyBufferSize; ++pos) {
    const auto i = static_cast<std::size_t>(pos - 1);
    Require(state.ReplyBuffer.At(pos) == (i < got ? waiting[i] : before.At(pos)),
            "the reply from position 1, the rest of the buffer untouched");
  }
  if (got == frame) {
    Require(state.LinkError == 0 && state.ReplyLength == static_cast<int>(got), "a whole frame");
    return;
  }
  const auto gotLength = static_cast<std::int32_t>(got);
  switch (ending) {
    case Ending::kSilence:
      Require(state.LinkError == -static_cast<std::int32_t>(state.RequestId) -
                                     link::ErrReceiveTimeoutBase &&
                  state.ReplyLength == gotLength,
              "a time-out names the next request and keeps what came");
      break;
    case Ending::kClosed:
      Require(state.LinkError == ECONNRESET && state.ReplyLength == gotLength,
              "a closed peer gives 104 and what came");
      break;
    case Ending::kFailed:
      Require(state.LinkError == EIO && state.ReplyLength == (got > 0 ? gotLength : -1),
              "a failed read gives its error and what came, else -1");
      break;
  }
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
    transport.Send(1, link::FcReadInputRegisters, 6, 70, false);
    CheckReceive(transport, socket, sent, ending);
  }
  transport.DropInput();
  Require(socket.AllTaken(), "dropping input takes everything waiting");
}

}  // namespace kqvx::fuzz

/*
 * Simulates an instrument over Modbus. The constructor opens a TCP listener or a pseudo-terminal,
 * builds a libmodbus context and register mapping, and fills the registers. Start runs Serve on a
 * jthread, which waits for a readable descriptor and passes each request to HandleRequest.
 * HandleRequest logs the parsed request and takes any fault scripted for its start register.
 * Answer then either replies through libmodbus or sends a spoiled frame built from a reply
 * captured on a socket pair. The register mapping is shared between the serving thread and the
 * test's getters and setters, which all take registersMutex_. The context's descriptor is swapped
 * as TCP clients come and go.
 */
#include "support/instrument_simulator.h"

#include <modbus/modbus.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <stdexcept>
#include <utility>

namespace kqvx::test {
namespace {

// The same bound serves Accept, WaitReadable and the libmodbus indication timeout, so each turn of
// Serve sees a stop request within roughly this time.
constexpr int kPollMs = 50;  // how long the serving loop waits before it looks at Stop again
// Sizes both the query buffer and the captured reply, whichever transport is served.
constexpr std::size_t kMaxFrame = MODBUS_TCP_MAX_ADU_LENGTH;

// A client that went away ends the connection; other errors only spoil one request.
bool PeerGone(int error) {
  // Consulted only over TCP, since OnReceiveError checks pty_ first, so a pseudo-terminal error
  // never ends serving.
  return error == ECONNRESET || error == EPIPE || error == EBADF || error == ENOTCONN;
}

// Sleeps `ms`, or less when asked to stop; true when not asked.
bool Pause(const std::stop_token& stop, int ms) {
  // A private mutex and condition variable that nothing else notifies; they exist only so that the
  // stop token can cut the wait short.
  std::mutex mutex;
  std::condition_variable_any wake;
  std::unique_lock lock(mutex);
  // The predicate never holds, so the wait ends only by timeout or by a stop request; for example,
  // Pause(stop, 200) returns true after 200 ms unless Stop came first.
  wake.wait_for(lock, stop, std::chrono::milliseconds(ms), [] { return false; });
  return !stop.stop_requested();
}

}  // namespace

struct InstrumentSimulator::Modbus {
  // The mapping has two coils (written by SetRelayBits as DO1 and DO2), no discrete inputs, no
  // holding registers and kInputRegisterCount input registers.
  Modbus(const SimulatorOptions& options, std::string devicePath)
      : transport(options.transport),
        port(options.port),
        device(std::move(devicePath)),
        mapping(modbus_mapping_new(2, 0, 0, static_cast<int>(kInputRegisterCount)),
                &modbus_mapping_free) {
    if (mapping == nullptr) {
      throw std::runtime_error("simulator: no libmodbus mapping");
    }
    // The context is still null here, so the first context gets descriptor -1; the simulator sets
    // the real one after construction.
    RenewContext();
  }
  ~Modbus() {
    // modbus_free, not modbus_close: the descriptors belong to the simulator.
    modbus_free(context);
  }
  Modbus(const Modbus&) = delete;
  Modbus& operator=(const Modbus&) = delete;

  // A new context on the same descriptor; the registers stay.
  void RenewContext() {
    // The descriptor is read before the old context is freed, so it carries over to the new one.
    const int fd = context != nullptr ? modbus_get_socket(context) : -1;
    modbus_free(context);
    // Neither context is ever connected: the address, port and line settings only pick the
    // backend, whose descriptor is set by hand below.
    context = transport == Transport::kTcp ? modbus_new_tcp("127.0.0.1", port)
                                           : modbus_new_rtu(device.c_str(), 9600, 'N', 8, 1);
    if (context == nullptr) {
      throw std::runtime_error("simulator: no libmodbus context");
    }
    modbus_set_socket(context, fd);
    // Bounded even if the descriptor turns readable without a whole request.
    modbus_set_indication_timeout(context, 0, kPollMs * 1000);
  }

  Transport transport;
  std::uint16_t port;
  std::string device;
  std::unique_ptr<modbus_mapping_t, decltype(&modbus_mapping_free)> mapping;
  modbus_t* context = nullptr;
};

InstrumentSimulator::InstrumentSimulator(const SimulatorOptions& options)
    : options_(options), address_(options.address) {
  if (options.transport == Transport::kTcp) {
    listener_ = std::make_unique<SimTcpListener>(options.port, options.sharesPort);
  } else {
    pty_ = std::make_unique<SimPty>();
  }
  // Built after pty_, because DevicePath reads it; over TCP the path is empty.
  modbus_ = std::make_unique<Modbus>(options_, DevicePath());
  // Over TCP this is client_'s descriptor until HaveClient accepts someone; over RTU it is the
  // master.
  modbus_set_socket(modbus_->context, ServedFd());
  // No lock is needed here, because the serving thread only exists after Start.
  FillRegisters(options.kind, RegisterSpan());
}

// Joins the serving thread before the members it uses are destroyed.
InstrumentSimulator::~InstrumentSimulator() { Stop(); }

void InstrumentSimulator::Start() {
  // A second Start while serving does nothing; after Stop has joined, Start runs a new thread.
  if (!thread_.joinable()) {
    thread_ = std::jthread([this](const std::stop_token& stop) { Serve(stop); });
  }
}

void InstrumentSimulator::Stop() {
  if (thread_.joinable()) {
    // Serve returns within about one kPollMs wait, so the join is bounded.
    thread_.request_stop();
    thread_.join();
  }
  DropClient();
}

std::uint16_t InstrumentSimulator::Port() const { return listener_ ? listener_->Port() : 0; }

std::string InstrumentSimulator::DevicePath() const { return pty_ ? pty_->SlavePath() : ""; }

// Atomic because the serving thread reads it on each RTU request.
void InstrumentSimulator::SetAddress(std::uint8_t address) { address_.store(address); }

void InstrumentSimulator::SetKind(InstrumentKind kind) {
  std::lock_guard lock(registersMutex_);
  FillRegisters(kind, RegisterSpan());
}

float InstrumentSimulator::MainValue(std::size_t index) const {
  std::lock_guard lock(registersMutex_);
  // Each main value spans two registers; for example, index 3 starts at kMainValueRegister + 6.
  return GetFloat(RegisterSpan(), static_cast<std::uint16_t>(kMainValueRegister + 2 * index));
}

void InstrumentSimulator::SetMainValue(std::size_t index, float value) {
  std::lock_guard lock(registersMutex_);
  PutFloat(RegisterSpan(), static_cast<std::uint16_t>(kMainValueRegister + 2 * index), value);
}

std::uint16_t InstrumentSimulator::InputRegister(std::uint16_t number) const {
  std::lock_guard lock(registersMutex_);
  return RegisterSpan()[number];
}

void InstrumentSimulator::SetInputRegister(std::uint16_t number, std::uint16_t value) {
  std::lock_guard lock(registersMutex_);
  RegisterSpan()[number] = value;
}

void InstrumentSimulator::SetClock(const ClockTime& clock) {
  std::lock_guard lock(registersMutex_);
  PutClock(RegisterSpan(), clock);
}

std::uint8_t InstrumentSimulator::RelayBits() const {
  std::lock_guard lock(registersMutex_);
  return GetRelayBits(RegisterSpan());
}

void InstrumentSimulator::SetRelayBits(std::uint8_t bits) {
  std::lock_guard lock(registersMutex_);
  // libmodbus keeps one byte per coil; for example, bits 0b10 gives coil 0 = 0 and coil 1 = 1.
  modbus_->mapping->tab_bits[0] = bits & 1;
  modbus_->mapping->tab_bits[1] = (bits >> 1) & 1;
  PutCoilsIntoRelayBits();
}

void InstrumentSimulator::InjectFault(const Fault& fault) { faults_.Add(fault); }

void InstrumentSimulator::ClearFaults() { faults_.Clear(); }

RequestList InstrumentSimulator::Requests() const { return log_.All(); }

std::vector<ServedRequest> InstrumentSimulator::Served() const { return log_.Served(); }

void InstrumentSimulator::ClearRequests() { log_.Clear(); }

bool InstrumentSimulator::WaitForRequests(std::size_t count,
                                          std::chrono::milliseconds timeout) const {
  return WaitUntil([count](const RequestList& requests) { return requests.size() >= count; },
                   timeout);
}

bool InstrumentSimulator::WaitUntil(const std::function<bool(const RequestList&)>& done,
                                    std::chrono::milliseconds timeout) const {
  return log_.WaitUntil(done, timeout);
}

Registers InstrumentSimulator::RegisterSpan() const {
  // The same memory that modbus_reply reads and writes, so setters change the next reply.
  return {modbus_->mapping->tab_input_registers, kInputRegisterCount};
}

void InstrumentSimulator::PutCoilsIntoRelayBits() {
  const std::uint8_t* coils = modbus_->mapping->tab_bits;
  // The reverse of the split in SetRelayBits.
  PutRelayBits(RegisterSpan(), static_cast<std::uint8_t>(coils[0] | coils[1] << 1));
}

void InstrumentSimulator::Serve(const std::stop_token& stop) {
  while (!stop.stop_requested()) {
    // Without a client, HaveClient spends up to kPollMs in Accept, so the loop still rechecks
    // stop.
    if (HaveClient() && WaitReadable(ServedFd(), kPollMs)) {
      HandleRequest(stop);
    }
  }
}

// RTU always serves the master; TCP serves whichever client is current.
int InstrumentSimulator::ServedFd() const { return pty_ ? pty_->MasterFd() : client_.Get(); }

// Over TCP one client at a time; the next one is taken once the last has gone.
bool InstrumentSimulator::HaveClient() {
  if (pty_ || client_.Valid()) {
    return true;
  }
  // On timeout this yields an invalid descriptor, which the context takes as well, keeping it in
  // step with client_.
  client_ = listener_->Accept(kPollMs);
  modbus_set_socket(modbus_->context, client_.Get());
  return client_.Valid();
}

void InstrumentSimulator::DropClient() {
  client_.Reset();
  // After the reset, the context points at the master over RTU or at the empty client over TCP.
  modbus_set_socket(modbus_->context, ServedFd());
}

void InstrumentSimulator::HandleRequest(const std::stop_token& stop) {
  std::array<std::uint8_t, kMaxFrame> query{};
  if (pty_) {
    // The address is read on each request, so SetAddress applies to the next one; over TCP no
    // slave is set.
    modbus_set_slave(modbus_->context, address_.load());
  }
  const int length = modbus_receive(modbus_->context, query.data());
  if (length < 0) {
    OnReceiveError();
    return;
  }
  // Parsed before the zero-length check, so a request for another address is logged too.
  const ReceivedRequest request = ParseRequest(query, modbus_get_header_length(modbus_->context));
  // modbus_receive yields 0 for a request addressed to another slave.
  if (length == 0) {
    log_.Add(request, std::nullopt);
    ForgetForeignRequest();
    return;
  }
  const std::optional<Fault> fault = faults_.Take(request.start);
  log_.Add(request, fault);
  Answer(stop, {query.data(), static_cast<std::size_t>(length)}, fault);
}

void InstrumentSimulator::OnReceiveError() {
  // A vanished TCP client is dropped so that HaveClient accepts the next; other errors flush the
  // partial input and keep the connection.
  if (!pty_ && PeerGone(errno)) {
    DropClient();
    return;
  }
  modbus_flush(modbus_->context);
}

// A request for another RTU address: libmodbus then takes the next message for
// that slave's reply and drops it, but this line has no other slave, so a fresh
// context forgets the request.
void InstrumentSimulator::ForgetForeignRequest() { modbus_->RenewContext(); }

void InstrumentSimulator::Answer(const std::stop_token& stop, Query query,
                                 const std::optional<Fault>& fault) {
  if (!fault) {
    Reply(query);
    return;
  }
  switch (fault->kind) {
    case FaultKind::kSilence:
      // The request is logged but gets no answer, so the client sees a timeout.
      return;
    case FaultKind::kClose:
      // A pseudo-terminal has nothing to close, so over RTU this acts like kSilence.
      if (!pty_) {
        DropClient();
      }
      return;
    case FaultKind::kException:
      modbus_reply_exception(modbus_->context, query.data(), static_cast<unsigned>(fault->value));
      return;
    case FaultKind::kDelay:
      // A Stop during the delay drops the reply.
      if (Pause(stop, fault->value)) {
        Reply(query);
      }
      return;
    case FaultKind::kSplit:
      SendSplit(stop, CaptureReply(query), fault->value);
      return;
    case FaultKind::kOversized:
      Send(OversizedFrame(options_.transport, CaptureReply(query),
                          static_cast<std::size_t>(fault->value)));
      return;
    case FaultKind::kBadCrc:
      Send(BadCrcFrame(options_.transport, CaptureReply(query)));
      return;
    case FaultKind::kAltered:
      Send(AlteredFrame(options_.transport, CaptureReply(query), fault->at,
                        static_cast<std::uint8_t>(fault->value)));
      return;
    case FaultKind::kGarbage:
      Send(GarbageFrame(static_cast<std::size_t>(fault->value)));
      return;
    case FaultKind::kEcho:
      Send(query);
      return;
  }
}

void InstrumentSimulator::Reply(Query query) { ReplyOn(ServedFd(), query); }

// libmodbus answers on `fd`; a coil write shows in the relay state bits at once.
void InstrumentSimulator::ReplyOn(int fd, Query query) {
  // The lock is held for the whole reply, because modbus_reply reads and, on writes, changes the
  // mapping that the setters also touch.
  std::lock_guard lock(registersMutex_);
  modbus_set_socket(modbus_->context, fd);
  modbus_reply(modbus_->context, query.data(), static_cast<int>(query.size()),
               modbus_->mapping.get());
  // The served descriptor is restored, so a reply on a socket pair leaves the context where it
  // was.
  modbus_set_socket(modbus_->context, ServedFd());
  // The function code follows the header: 7 bytes for TCP, 1 for RTU.
  const std::uint8_t function = query[modbus_get_header_length(modbus_->context)];
  if (function == MODBUS_FC_WRITE_SINGLE_COIL || function == MODBUS_FC_WRITE_MULTIPLE_COILS) {
    PutCoilsIntoRelayBits();
  }
}

// The reply that libmodbus would have sent, caught on a socket pair.
std::vector<std::uint8_t> InstrumentSimulator::CaptureReply(Query query) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    // Without a pair the reply is empty, and the faulty frame is built from nothing.
    return {};
  }
  const SimFd sending(pair[0]);
  const SimFd receiving(pair[1]);
  ReplyOn(sending.Get(), query);
  std::vector<std::uint8_t> reply(kMaxFrame);
  // Non-blocking, because modbus_reply has already written to the pair; if nothing arrived, the
  // reply becomes empty.
  const ssize_t length = ::recv(receiving.Get(), reply.data(), reply.size(), MSG_DONTWAIT);
  reply.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return reply;
}

void InstrumentSimulator::SendSplit(const std::stop_token& stop,
                                    std::span<const std::uint8_t> frame, int gapMs) {
  // Rounded down; for example, a 9-byte frame goes out as 4 bytes and then 5.
  const std::size_t half = frame.size() / 2;
  Send(frame.first(half));
  // A Stop during the gap leaves the frame half sent.
  if (Pause(stop, gapMs)) {
    Send(frame.subspan(half));
  }
}

void InstrumentSimulator::Send(std::span<const std::uint8_t> frame) {
  const int fd = ServedFd();
  while (!frame.empty()) {
    // MSG_NOSIGNAL turns a closed TCP client into EPIPE instead of SIGPIPE.
    const ssize_t sent = pty_ ? ::write(fd, frame.data(), frame.size())
                              : ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
    // Only EINTR is retried; any other error abandons the rest of the frame.
    if (sent < 0 && errno != EINTR) {
      return;
    }
    // An interrupted call counts as 0 bytes, leaving the span as it was.
    frame = frame.subspan(static_cast<std::size_t>(std::max<ssize_t>(sent, 0)));
  }
}

}  // namespace kqvx::test

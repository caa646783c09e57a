#pragma once
// A KQV instrument on libmodbus for the link tests: a Modbus TCP server on the
// loopback address or a Modbus RTU slave on a pseudo-terminal, serving the
// register map of a KQV3, a KQV1 or an instrument of neither (or both) types,
// switching its relays on coil writes and misbehaving on request.
//
//   InstrumentSimulator sim({.kind = InstrumentKind::kKqv1});
//   sim.Start();
//   ... connect the program to 127.0.0.1:sim.Port() ...
//   ASSERT_TRUE(sim.WaitForRequests(3));

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "support/sim_fault.h"
#include "support/sim_fd.h"
#include "support/sim_frame.h"
#include "support/sim_pty.h"
#include "support/sim_registers.h"
#include "support/sim_request_log.h"
#include "support/sim_tcp_listener.h"

namespace kqvx::test {

struct SimulatorOptions {
  InstrumentKind kind = InstrumentKind::kKqv3;
  Transport transport = Transport::kTcp;
  std::uint8_t address = 1;  // RTU device address; over TCP every unit is answered
  std::uint16_t port = 0;    // TCP port; 0 lets the kernel choose
  // TCP: the port may be shared with a listener of this user that is already
  // there (SO_REUSEPORT), which hands it over as it closes, without a moment
  // in which the port refuses a connect.
  bool sharesPort = false;
};

class InstrumentSimulator {
 public:
  static constexpr std::chrono::milliseconds kDefaultWait{5000};

  // Opens the listening socket or the pseudo-terminal; serving begins with Start.
  // Throws std::system_error when either cannot be had.
  explicit InstrumentSimulator(const SimulatorOptions& options = {});
  ~InstrumentSimulator();
  InstrumentSimulator(const InstrumentSimulator&) = delete;
  InstrumentSimulator& operator=(const InstrumentSimulator&) = delete;

  // Serves on a thread of its own until Stop; both may be called again.
  void Start();
  // Ends serving within one poll period and drops the TCP client.
  void Stop();

  std::uint16_t Port() const;      // TCP: the listening port, else 0
  std::string DevicePath() const;  // RTU: the device the program opens, else empty
  void SetAddress(std::uint8_t address);
  // From now on an instrument of `kind`, as a new simulator of that kind would
  // be: every register is filled anew (main values back to the defaults, relays off).
  void SetKind(InstrumentKind kind);

  float MainValue(std::size_t index) const;  // index 0 (V01) to 34 (AEN)
  void SetMainValue(std::size_t index, float value);
  std::uint16_t InputRegister(std::uint16_t number) const;
  void SetInputRegister(std::uint16_t number, std::uint16_t value);
  void SetClock(const ClockTime& clock);
  std::uint8_t RelayBits() const;        // bit 0 DO1, bit 1 DO2
  void SetRelayBits(std::uint8_t bits);  // as if coils 0 and 1 had been written

  void InjectFault(const Fault& fault);
  void ClearFaults();

  RequestList Requests() const;
  std::vector<ServedRequest> Served() const;  // the requests with the faults of their replies
  void ClearRequests();
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout = kDefaultWait) const;
  bool WaitUntil(const std::function<bool(const RequestList&)>& done,
                 std::chrono::milliseconds timeout = kDefaultWait) const;

 private:
  struct Modbus;  // the libmodbus context and register mapping
  using Query = std::span<const std::uint8_t>;

  void Serve(const std::stop_token& stop);
  int ServedFd() const;
  bool HaveClient();
  void DropClient();
  void HandleRequest(const std::stop_token& stop);
  void OnReceiveError();
  void ForgetForeignRequest();
  void Answer(const std::stop_token& stop, Query query, const std::optional<Fault>& fault);
  void Reply(Query query);
  void ReplyOn(int fd, Query query);
  std::vector<std::uint8_t> CaptureReply(Query query);
  void SendSplit(const std::stop_token& stop, std::span<const std::uint8_t> frame, int gapMs);
  void Send(std::span<const std::uint8_t> frame);
  Registers RegisterSpan() const;  // under registersMutex_
  void PutCoilsIntoRelayBits();    // under registersMutex_

  SimulatorOptions options_;
  std::unique_ptr<SimTcpListener> listener_;
  std::unique_ptr<SimPty> pty_;
  std::unique_ptr<Modbus> modbus_;
  SimFd client_;  // TCP: the one client being served
  std::atomic<std::uint8_t> address_;
  mutable std::mutex registersMutex_;
  FaultScript faults_;
  RequestLog log_;
  std::jthread thread_;
};

}  // namespace kqvx::test

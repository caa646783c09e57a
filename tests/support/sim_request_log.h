#pragma once
// Every request the simulator received, for the tests to look at; thread-safe.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "support/sim_fault.h"

namespace kqvx::test {

struct ReceivedRequest {
  std::uint8_t unit = 0;  // TCP unit identifier or RTU device address
  std::uint8_t function = 0;
  std::uint16_t start = 0;            // start register or coil
  std::uint16_t quantityOrValue = 0;  // quantity of a read, value of a single write

  bool operator==(const ReceivedRequest&) const = default;
};

using RequestList = std::vector<ReceivedRequest>;

// The request fields at fixed places after the header of `query`, the whole
// receive buffer (so that a short request reads the zeros it holds past its end).
ReceivedRequest ParseRequest(std::span<const std::uint8_t> query, int headerLength);

// A request with the fault that spoiled its reply; none when it was answered
// soundly, or (RTU) not at all because it was for another address.
struct ServedRequest {
  ReceivedRequest request;
  std::optional<Fault> fault;
};

class RequestLog {
 public:
  void Add(const ReceivedRequest& request, const std::optional<Fault>& fault);
  void Clear();
  RequestList All() const;
  std::vector<ServedRequest> Served() const;
  // Waits at most `timeout` until `done` holds for the requests so far.
  bool WaitUntil(const std::function<bool(const RequestList&)>& done,
                 std::chrono::milliseconds timeout) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable added_;
  RequestList requests_;
  std::vector<std::optional<Fault>> faults_;  // one per request
};

}  // namespace kqvx::test

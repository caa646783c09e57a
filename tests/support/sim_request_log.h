#pragma once
// Every request the simulator received, for the tests to look at; thread-safe.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace kqvx::test {

struct ReceivedRequest {
  std::uint8_t unit = 0;  // TCP unit identifier or RTU device address
  std::uint8_t function = 0;
  std::uint16_t start = 0;            // start register or coil
  std::uint16_t quantityOrValue = 0;  // quantity of a read, value of a single write

  bool operator==(const ReceivedRequest&) const = default;
};

using RequestList = std::vector<ReceivedRequest>;

class RequestLog {
 public:
  void Add(const ReceivedRequest& request);
  void Clear();
  RequestList All() const;
  // Waits at most `timeout` until `done` holds for the requests so far.
  bool WaitUntil(const std::function<bool(const RequestList&)>& done,
                 std::chrono::milliseconds timeout) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable added_;
  RequestList requests_;
};

}  // namespace kqvx::test

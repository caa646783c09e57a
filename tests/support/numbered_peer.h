#pragma once
// A KQV3 on Modbus TCP that serves every connection at once, each on a thread
// of its own, numbers them from 1 in the order they come, and answers each
// request only after a set delay, as a slow instrument does. A client that
// keeps an old connection open beside a new one shows as two open at once, and
// each request tells which connection carried it.
//
//   NumberedPeer peer(std::chrono::milliseconds(450));
//   ... connect the program to 127.0.0.1:peer.Port() ...
//   EXPECT_EQ(peer.MostOpenAtOnce(), 1);

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "support/sim_fd.h"
#include "support/sim_request_log.h"
#include "support/sim_tcp_listener.h"

namespace kqvx::test {

class NumberedPeer {
 public:
  struct Request {
    int connection;  // from 1
    ReceivedRequest request;
  };
  using Requests = std::vector<Request>;

  // Listens on a loopback port that the kernel chose, and serves at once.
  // Throws std::system_error when it cannot listen.
  explicit NumberedPeer(std::chrono::milliseconds replyDelay);
  ~NumberedPeer();
  NumberedPeer(const NumberedPeer&) = delete;
  NumberedPeer& operator=(const NumberedPeer&) = delete;

  std::uint16_t Port() const { return listener_.Port(); }
  // Every request so far, in the order they came.
  Requests Served() const;
  // The most connections that were open together, as each new one came.
  int MostOpenAtOnce() const;
  // Connections that the client has not closed yet.
  int OpenNow() const;
  // Waits at most `timeout` until `done` holds for the requests so far.
  bool WaitUntil(const std::function<bool(const Requests&)>& done,
                 std::chrono::milliseconds timeout) const;

 private:
  struct Connection;
  struct Registers;

  void Accept(const std::stop_token& stop);
  void Serve(const std::stop_token& stop, Connection& connection);
  // Under mutex_: whether the client has closed `connection` (a reset or end
  // of input waits on its socket), noted once seen.
  static bool Closed(const Connection& connection);

  const std::chrono::milliseconds replyDelay_;
  SimTcpListener listener_;
  std::unique_ptr<Registers> registers_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::unique_ptr<Connection>> connections_;  // under mutex_
  Requests requests_;                                     // under mutex_
  int mostOpen_ = 0;                                      // under mutex_
  std::jthread acceptor_;
};

}  // namespace kqvx::test

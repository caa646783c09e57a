#include "support/numbered_peer.h"

#include <modbus/modbus.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <utility>

#include "support/sim_registers.h"

namespace kqvx::test {
namespace {

// How long a wait lasts before it looks at the stop request again.
constexpr auto kSlice = std::chrono::milliseconds(50);
// A reset or the end of input: the client has closed the connection.
constexpr short kClosedEvents = POLLRDHUP | POLLHUP | POLLERR;

// Whether the client closes `fd` within `timeout`.
bool ClosesWithin(int fd, std::chrono::milliseconds timeout) {
  pollfd entry{fd, POLLRDHUP, 0};
  int ready = 0;
  do {
    ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
  } while (ready < 0 && errno == EINTR);
  return ready > 0 && (entry.revents & kClosedEvents) != 0;
}

bool PeerGone(int error) {
  return error == ECONNRESET || error == EPIPE || error == EBADF || error == ENOTCONN;
}

}  // namespace

// One register map for all connections; a coil write changes it, so replies
// are made one at a time.
struct NumberedPeer::Registers {
  Registers()
      : mapping(modbus_mapping_new(2, 0, 0, static_cast<int>(kInputRegisterCount)),
                &modbus_mapping_free) {
    if (mapping == nullptr) {
      throw std::runtime_error("numbered peer: no libmodbus mapping");
    }
    FillRegisters(InstrumentKind::kKqv3, {mapping->tab_input_registers, kInputRegisterCount});
  }

  std::mutex mutex;
  std::unique_ptr<modbus_mapping_t, decltype(&modbus_mapping_free)> mapping;
};

// The descriptor stays open until the peer goes, so that its number is never
// another connection's while the acceptor looks at it.
struct NumberedPeer::Connection {
  SimFd client;
  int number;
  mutable bool closed = false;  // under the peer's mutex_, once seen
  std::jthread server;          // last: it stops before the descriptor closes
};

NumberedPeer::NumberedPeer(std::chrono::milliseconds replyDelay)
    : replyDelay_(replyDelay),
      listener_(0),
      registers_(std::make_unique<Registers>()),
      acceptor_([this](const std::stop_token& stop) { Accept(stop); }) {}

NumberedPeer::~NumberedPeer() {
  acceptor_.request_stop();
  acceptor_.join();
  connections_.clear();  // each server stops and is joined
}

NumberedPeer::Requests NumberedPeer::Served() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int NumberedPeer::MostOpenAtOnce() const {
  std::lock_guard lock(mutex_);
  return mostOpen_;
}

int NumberedPeer::OpenNow() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(
      connections_.begin(), connections_.end(),
      [](const std::unique_ptr<Connection>& connection) { return !Closed(*connection); }));
}

bool NumberedPeer::WaitUntil(const std::function<bool(const Requests&)>& done,
                             std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return done(requests_); });
}

// The client closes its old connection before it opens the next: by the time
// the new one is accepted, the kernel has taken the old one's reset, so the
// count does not depend on how soon its server thread notices.
void NumberedPeer::Accept(const std::stop_token& stop) {
  while (!stop.stop_requested()) {
    SimFd client = listener_.Accept(static_cast<int>(kSlice.count()));
    if (!client.Valid()) {
      continue;
    }
    std::lock_guard lock(mutex_);
    int open = 1;
    for (const std::unique_ptr<Connection>& other : connections_) {
      open += Closed(*other) ? 0 : 1;
    }
    mostOpen_ = std::max(mostOpen_, open);
    const int number = static_cast<int>(connections_.size()) + 1;
    Connection& connection =
        *connections_.emplace_back(std::make_unique<Connection>(std::move(client), number));
    connection.server =
        std::jthread([this, &connection](const std::stop_token& own) { Serve(own, connection); });
    changed_.notify_all();
  }
}

// Each request is answered after the delay, unless the client closes first.
void NumberedPeer::Serve(const std::stop_token& stop, Connection& connection) {
  const std::unique_ptr<modbus_t, decltype(&modbus_free)> context(modbus_new_tcp("127.0.0.1", 0),
                                                                  &modbus_free);
  if (context == nullptr) {
    return;
  }
  const int fd = connection.client.Get();
  modbus_set_socket(context.get(), fd);
  modbus_set_indication_timeout(context.get(), 0,
                                static_cast<std::uint32_t>(kSlice.count() * 1000));
  std::array<std::uint8_t, MODBUS_TCP_MAX_ADU_LENGTH> query{};
  while (!stop.stop_requested()) {
    if (!WaitReadable(fd, static_cast<int>(kSlice.count()))) {
      continue;
    }
    const int length = modbus_receive(context.get(), query.data());
    if (length < 0 && PeerGone(errno)) {
      break;
    }
    if (length <= 0) {
      continue;
    }
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(
          {connection.number, ParseRequest(query, modbus_get_header_length(context.get()))});
      changed_.notify_all();
    }
    for (auto left = replyDelay_; left.count() > 0 && !stop.stop_requested(); left -= kSlice) {
      if (ClosesWithin(fd, std::min(left, kSlice))) {
        return;
      }
    }
    std::lock_guard lock(registers_->mutex);
    modbus_reply(context.get(), query.data(), length, registers_->mapping.get());
  }
}

bool NumberedPeer::Closed(const Connection& connection) {
  if (!connection.closed) {
    connection.closed = ClosesWithin(connection.client.Get(), std::chrono::milliseconds(0));
  }
  return connection.closed;
}

}  // namespace kqvx::test

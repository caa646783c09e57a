#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <numeric>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "platform/fd_wait.h"
#include "platform/tcp_port_number.h"
#include "platform/tcp_socket.h"
#include "platform/unique_fd.h"
#include "platform/write_all.h"
#include "support/read_bytes.h"
#include "support/silent_listener.h"

namespace kqvx::test {
namespace {

using platform::TcpSocket;
using platform::UniqueFd;
using Bytes = std::vector<std::uint8_t>;

constexpr int kBoundMs = 5000;  // only ever reached when something is broken

// A socket of ours bound to a port of 127.0.0.1 that the kernel chose.
UniqueFd BoundSocket(std::string& port) {
  UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  EXPECT_EQ(::bind(fd.Get(), generic, size), 0);
  EXPECT_EQ(::getsockname(fd.Get(), generic, &size), 0);
  port = std::to_string(ntohs(address.sin_port));
  return fd;
}

// The far end: a listening socket and the one connection it accepts.
class TcpSocketTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(::listen(listener_.Get(), 1), 0); }

  // Connects `socket_` and accepts the connection as `peer_`.
  void Connect() {
    ASSERT_EQ(socket_.Connect("127.0.0.1", port_), 0);
    EXPECT_EQ(socket_.LastError(), 0);
    int error = 0;
    ASSERT_TRUE(platform::WaitForFd(listener_.Get(), POLLIN, kBoundMs, error));
    peer_.Reset(::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    ASSERT_TRUE(peer_.Valid());
  }

  void PeerSends(const Bytes& bytes) {
    ASSERT_EQ(platform::WriteAll(peer_.Get(), bytes, ::write), 0);
  }

  // Everything the socket reads until `count` bytes have come.
  Bytes ReadFromSocket(std::size_t count) {
    Bytes received;
    std::array<std::uint8_t, 512> buffer{};
    while (received.size() < count && socket_.WaitReadable(kBoundMs)) {
      const int n = socket_.ReadOnce(buffer);
      if (n <= 0) {
        break;
      }
      received.insert(received.end(), buffer.begin(), buffer.begin() + n);
    }
    return received;
  }

  // What Thread::Terminate() does to the thread's end descriptor.
  void TellToEnd() {
    const std::uint64_t one = 1;
    ASSERT_EQ(::write(end_.Get(), &one, sizeof one), static_cast<ssize_t>(sizeof one));
  }

  std::string port_;
  UniqueFd listener_ = BoundSocket(port_);
  UniqueFd peer_;
  UniqueFd end_{::eventfd(0, EFD_CLOEXEC)};
  TcpSocket socket_{end_.Get()};
};

TEST_F(TcpSocketTest, ExchangesBytesBothWays) {
  Connect();
  const Bytes request{0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x04, 0x00, 0x06, 0x00, 0x46};
  EXPECT_TRUE(socket_.WaitWritable(kBoundMs));
  EXPECT_EQ(socket_.Send(request), 0);
  EXPECT_EQ(ReadBytes(peer_.Get(), request.size(), kBoundMs), request);

  Bytes reply(700);
  std::iota(reply.begin(), reply.end(), std::uint8_t{0});
  PeerSends(reply);
  EXPECT_EQ(ReadFromSocket(reply.size()), reply);
  EXPECT_EQ(socket_.LastError(), 0);
}

TEST_F(TcpSocketTest, SilenceTimesOutWithoutError) {
  Connect();
  EXPECT_FALSE(socket_.WaitReadable(10));
  EXPECT_EQ(socket_.LastError(), 0);
  socket_.DrainInput(1024, 10);  // nothing to drop: returns after the wait
  EXPECT_FALSE(socket_.WaitReadable(0));
}

TEST_F(TcpSocketTest, PeerCloseReadsZeroWithConnectionReset) {
  Connect();
  peer_.Reset();
  ASSERT_TRUE(socket_.WaitReadable(kBoundMs));
  std::array<std::uint8_t, 512> buffer{};
  EXPECT_EQ(socket_.ReadOnce(buffer), 0);
  EXPECT_EQ(socket_.LastError(), 104);
}

TEST_F(TcpSocketTest, SendToClosedPeerFailsWithoutSigpipe) {
  Connect();
  peer_.Reset();
  // The first send may still be taken; the peer's reset then fails the next.
  int error = socket_.Send(Bytes{1, 2, 3});
  for (int attempt = 0; attempt < 100 && error == 0; ++attempt) {
    socket_.WaitReadable(kBoundMs);
    error = socket_.Send(Bytes{1, 2, 3});
  }
  EXPECT_TRUE(error == EPIPE || error == ECONNRESET) << error;
  EXPECT_EQ(socket_.LastError(), error);
}

TEST_F(TcpSocketTest, DrainInputDropsWhatWaitsUpToTheLimit) {
  Connect();
  PeerSends(Bytes(100, 0x55));
  ASSERT_TRUE(socket_.WaitReadable(kBoundMs));
  socket_.DrainInput(1024, 50);
  EXPECT_FALSE(socket_.WaitReadable(0));

  PeerSends(Bytes(3000, 0xAA));
  peer_.Reset();
  ASSERT_TRUE(socket_.WaitReadable(kBoundMs));
  socket_.DrainInput(1000, 50);
  const std::size_t rest = ReadFromSocket(3000).size();
  EXPECT_GE(rest, 2000u);  // no more than the limit was dropped
  EXPECT_LT(rest, 3000u);
}

// Told to end, the socket's thread waits for nothing more: each wait gives up
// at once, also one whose own descriptor is ready (writable, or with input).
TEST_F(TcpSocketTest, EveryWaitGivesUpOnceItsThreadIsToldToEnd) {
  Connect();
  PeerSends(Bytes(10, 0x55));
  ASSERT_TRUE(socket_.WaitReadable(kBoundMs));
  TellToEnd();
  EXPECT_THROW(socket_.WaitReadable(kBoundMs), platform::WaitEnded);
  EXPECT_THROW(socket_.WaitWritable(kBoundMs), platform::WaitEnded);
  EXPECT_THROW(socket_.DrainInput(1024, kBoundMs), platform::WaitEnded);
}

TEST_F(TcpSocketTest, LingerZeroResetsTheConnectionOnClose) {
  socket_.SetLingerZero();
  EXPECT_EQ(socket_.LastError(), 0);
  Connect();
  socket_.Close();
  std::array<std::uint8_t, 16> buffer{};
  int error = 0;
  ASSERT_TRUE(platform::WaitForFd(peer_.Get(), POLLIN, kBoundMs, error));
  EXPECT_EQ(::read(peer_.Get(), buffer.data(), buffer.size()), -1);
  EXPECT_EQ(errno, ECONNRESET);
}

TEST(TcpSocketConnectTest, ClosedPortIsRefused) {
  std::string port;
  const UniqueFd notListening = BoundSocket(port);  // holds the port, accepts nothing
  TcpSocket socket;
  EXPECT_EQ(socket.Connect("127.0.0.1", port), 111);
  EXPECT_EQ(socket.LastError(), 111);
  EXPECT_FALSE(socket.WaitReadable(0));  // no socket is left behind
  EXPECT_EQ(socket.LastError(), EBADF);
}

TEST(TcpSocketConnectTest, NamesThatDoNotResolveGiveAnError) {
  for (const auto& [host, port] : {std::pair{"no-such-host.invalid", "502"}, std::pair{"", "502"},
                                   std::pair{"127.0.0.1", "no-such-port"}}) {
    TcpSocket socket;
    EXPECT_EQ(socket.Connect(host, port), TcpSocket::kUnresolved) << host << ":" << port;
    EXPECT_NE(socket.LastError(), 0);
  }
}

// The end asked for before the connect: its wait ends as soon as it begins.
TEST(TcpSocketConnectTest, AConnectThatGetsNoAnswerGivesUpWhenItsEndIsAsked) {
  const SilentListener silent;
  ASSERT_NE(silent.Port(), "0");
  const UniqueFd end(::eventfd(1, EFD_CLOEXEC));
  TcpSocket socket(end.Get());
  EXPECT_EQ(socket.Connect("127.0.0.1", silent.Port()), TcpSocket::kEnded);
  EXPECT_FALSE(socket.WaitReadable(0)) << "no socket is left behind";
}

// The resolver alone cuts a number to 16 bits: 99999 would reach port 34463.
TEST(TcpPortNumberTest, OnlyNumbersFromOneTo65535AndKnownServicesNameAPort) {
  const std::pair<const char*, std::optional<std::uint16_t>> cases[] = {
      {"502", 502},
      {"1", 1},
      {"65535", 65535},
      {"0502", 502},
      {"http", 80},
      {"0", std::nullopt},
      {"65536", std::nullopt},
      {"99999", std::nullopt},
      {"4294967298", std::nullopt},
      {"-1", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {" 80", std::nullopt},
      {"+80", std::nullopt},
  };
  for (const auto& [text, number] : cases) {
    EXPECT_EQ(platform::TcpPortNumber(text), number) << '"' << text << '"';
  }
}

TEST(TcpSocketConnectTest, APortTextThatNamesNoPortFailsAsUnresolved) {
  for (const char* port : {"0", "65536", "99999", "-1", "abc"}) {
    TcpSocket socket;
    EXPECT_EQ(socket.Connect("127.0.0.1", port), TcpSocket::kUnresolved) << port;
  }
}

}  // namespace
}  // namespace kqvx::test

#pragma once
// The client end of one TCP connection, used by the TCP polling thread.
//
// Every operation keeps the system's error number of what it did (0 on success)
// for LastError(); those numbers are what the link reports to the window.
// The calls that move bytes are virtual, so that the fuzz tests can put a
// scripted peer in the socket's place.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/unique_fd.h"

struct addrinfo;

namespace kqvx::platform {

class TcpSocket {
public:
  // Every wait of the socket also watches `endFd` (unless -1), the descriptor
  // that turns readable once the socket's thread is told to end: the connect
  // then gives up with kEnded, and the other waits throw WaitEnded.
  explicit TcpSocket(int endFd = -1) : endFd_(endFd) {}
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;
  virtual ~TcpSocket() = default;

  // The error number for a host or port text that does not resolve (6, "No
  // such device or address"), and for a port text that names no port from 1
  // to 65535: the resolver's own codes are no error numbers.
  static constexpr int kUnresolved = ENXIO;
  // The error number of a read that found the connection closed by the peer
  // (104, "Connection reset by peer").
  static constexpr int kPeerClosed = ECONNRESET;
  // The error number of a connect given up because its thread was told to end
  // (125, "Operation canceled").
  static constexpr int kEnded = ECANCELED;

  // Resolves `host` and `port` and connects, blocking for as long as the
  // system's own connect time-out allows, unless the end descriptor becomes
  // readable first: then it gives up with kEnded. Closes an earlier connection
  // first. Returns the error number (0 when connected).
  int Connect(const std::string& host, const std::string& port);
  // Linger on with 0 s, now and for later connections: closing resets the
  // connection and drops unsent data instead of lingering in the background.
  void SetLingerZero();

  // True once the socket can be written (or has failed), within `ms`.
  // Throws WaitEnded once the thread is told to end.
  virtual bool WaitWritable(int ms);
  // True once the socket can be read, has failed or was closed by the peer,
  // within `ms`; the following read then reports the failure. Throws
  // WaitEnded once the thread is told to end.
  virtual bool WaitReadable(int ms);

  // Sends all of `bytes`; a closed peer gives an error number, never SIGPIPE.
  // Returns the error number (0 when all was sent).
  virtual int Send(std::span<const std::uint8_t> bytes);
  // One read into `buffer` (not empty), which blocks until something arrives:
  // wait with WaitReadable() first. Returns the number of bytes read, 0 when the peer closed
  // the connection (LastError() kPeerClosed), -1 on an error.
  virtual int ReadOnce(std::span<std::uint8_t> buffer);
  // Reads and drops up to `maxBytes` waiting bytes, waiting at most `waitMs`
  // for the first of them (through WaitReadable).
  void DrainInput(std::size_t maxBytes, int waitMs);

  virtual int LastError() const { return lastError_; }
  void Close() { fd_.Reset(); }

private:
  int ConnectTo(const addrinfo& address);
  int AwaitConnect();
  int ApplyLinger();
  bool Await(short events, int ms);

  int endFd_;
  UniqueFd fd_;
  bool lingerZero_ = false;
  int lastError_ = 0;
};

}  // namespace kqvx::platform

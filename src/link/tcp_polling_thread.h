#pragma once
// The polling thread over Modbus TCP: connects to the host and port texts it
// was created with; every identification and poll request carries unit 1.
//
//   auto thread = platform::Thread::Create<TClntTcpTh>(host, port);  // running
//   ...
//   thread->Terminate();  // nobody waits for it

#include <optional>
#include <string>

#include "link/polling_thread.h"
#include "link/tcp_transport.h"
#include "platform/tcp_socket.h"

namespace kqvx::link {

class TClntTcpTh : public PollingThread {
 public:
  TClntTcpTh(std::string host, std::string port);

 protected:
  Transport& LinkTransport() override;
  std::uint8_t RequestDevice() const override;
  std::string LinkFolderName() const override;

  std::string_view LinkName() const override { return "TCP"; }
  void PrepareLink() override;
  int OpenConnection() override;
  std::string ConnectionLine() const override;
  void DropStrayInput() override;
  int ConnectionError() const override { return socket_.LastError(); }
  void ReleaseConnection() override { socket_.Close(); }
  bool LoopsAfterFailedConnection() const override { return true; }

 private:
  std::string FHost;
  std::string FPort;
  platform::TcpSocket socket_;
  std::optional<TcpTransport> transport_;
};

}  // namespace kqvx::link

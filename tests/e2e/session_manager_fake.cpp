/*
 * A local-only XSMP session manager: it listens on ICE local sockets, keeps one client connection
 * and answers that client's requests through static callbacks that write into the instance passed
 * to them as `self`. The constructor sets up the listeners, and PumpUntil polls them and the one
 * connection, accepting newcomers and dispatching messages so that the callbacks set client_,
 * registered_ and saveDone_. Vanish drops client_ and ice_ and clears registered_; the destructor,
 * an I/O error and the client's own close all end there. AskToSaveForShutdown and TellToDie send
 * on client_ and ice_, so they expect a connected client.
 */
#include "session_manager_fake.h"

#include <poll.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

// The socket library's own switch for a transport: no TCP listener, so the
// manager is reachable on a local socket alone.
extern "C" int _IceTransNoListen(const char* protocol);

namespace kqvx::test {
namespace {

// Used both as SmsInitialize's host check and as each listener's host-based authentication: every
// host asking is admitted, and with no TCP listener only local-socket clients can reach it.
Bool AnyLocalClient(char*) { return True; }

// The test ends the connection itself when the peer goes.
void IgnoreIoError(IceConn) {}

// What a client of ours never asks for.
void IgnoreInteractRequest(SmsConn, SmPointer, int) {}
void IgnoreInteractDone(SmsConn, SmPointer, Bool) {}
void IgnoreSaveRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
void IgnorePhase2Request(SmsConn, SmPointer) {}

}  // namespace

FakeSessionManager::FakeSessionManager() {
  // Set before any connection exists, so that a peer that drops off surfaces as
  // IceProcessMessagesIOError in PumpUntil rather than through the library's default handler.
  IceSetIOErrorHandler(&IgnoreIoError);
  // Must run before IceListenForConnections, which creates the listeners; afterwards it would
  // leave the TCP listener in place.
  _IceTransNoListen("tcp");
  // Both setup calls write their reason into this buffer; zeroed so that a failure that writes
  // nothing still gives an empty message.
  char error[256] = {};
  if (!SmsInitialize("kqvx-test", "1.0", &OnNewClient, this, &AnyLocalClient, sizeof error,
                     error) ||
      !IceListenForConnections(&listenCount_, &listeners_, sizeof error, error)) {
    throw std::runtime_error(std::string("session manager: ") + error);
  }
  for (int i = 0; i < listenCount_; ++i) {
    IceSetHostBasedAuthProc(listeners_[i], &AnyLocalClient);
  }
  // The library's malloc'd list of the listeners' network ids, the form SESSION_MANAGER takes; it
  // is copied into address_ before being freed.
  char* address = IceComposeNetworkIdList(listenCount_, listeners_);
  address_ = address;
  std::free(address);
}

FakeSessionManager::~FakeSessionManager() {
  // Vanish runs first, so the connection is closed before the listen objects it came from are
  // freed.
  Vanish();
  IceFreeListenObjs(listenCount_, listeners_);
}

bool FakeSessionManager::PumpUntil(const std::function<bool()>& done,
                                   std::chrono::milliseconds bound) {
  // The condition is tested before the deadline, so one that already holds returns true even with
  // a zero bound.
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return false;
    }
    // Rebuilt each round because ice_ can appear or vanish within a round; the listeners take the
    // first listenCount_ slots and the connection, when held, the last.
    std::vector<pollfd> fds;
    for (int i = 0; i < listenCount_; ++i) {
      fds.push_back({IceGetListenConnectionNumber(listeners_[i]), POLLIN, 0});
    }
    if (ice_ != nullptr) {
      fds.push_back({IceConnectionNumber(ice_), POLLIN, 0});
    }
    // A timeout or a poll error loops back, where done() and the deadline are checked again.
    if (poll(fds.data(), fds.size(), static_cast<int>(left.count())) <= 0) {
      continue;
    }
    for (int i = 0; i < listenCount_; ++i) {
      if (fds[i].revents != 0) {
        Accept(listeners_[i]);
      }
    }
    if (ice_ != nullptr && fds.back().revents != 0 &&
        IceProcessMessages(ice_, nullptr, nullptr) == IceProcessMessagesIOError) {
      Vanish();
    }
  }
  return true;
}

void FakeSessionManager::Accept(IceListenObj listener) {
  IceAcceptStatus status;
  IceConn connection = IceAcceptConnection(listener, &status);
  // Only one connection is kept: while ice_ is held, a newly accepted one is not recorded.
  if (connection == nullptr || ice_ != nullptr) {
    return;
  }
  ice_ = connection;
  // Runs the connection setup to completion, or to an I/O error, before PumpUntil starts polling
  // it.
  while (IceConnectionStatus(ice_) == IceConnectPending) {
    if (IceProcessMessages(ice_, nullptr, nullptr) == IceProcessMessagesIOError) {
      break;
    }
  }
}

void FakeSessionManager::AskToSaveForShutdown() {
  // Shutdown true, no interaction, not fast; the flush is needed because the library buffers the
  // message and PumpUntil only reads.
  SmsSaveYourself(client_, SmSaveLocal, True, SmInteractStyleNone, False);
  IceFlush(ice_);
}

void FakeSessionManager::TellToDie() {
  SmsDie(client_);
  IceFlush(ice_);
}

void FakeSessionManager::Vanish() {
  // Each member is checked and reset, so Vanish may run again, as the destructor does after
  // OnCloseConnection.
  if (client_ != nullptr) {
    SmsCleanUp(client_);
    client_ = nullptr;
  }
  registered_ = false;
  if (ice_ != nullptr) {
    // With negotiation off, the close does not consult the client: the socket just drops, as a
    // crashed manager's would.
    IceSetShutdownNegotiation(ice_, False);
    IceCloseConnection(ice_);
    ice_ = nullptr;
  }
}

Status FakeSessionManager::OnNewClient(SmsConn connection, SmPointer self, unsigned long* mask,
                                       SmsCallbacks* callbacks, char**) {
  // Records the client before it registers, so Vanish can clean it up even when it never does.
  static_cast<FakeSessionManager*>(self)->client_ = connection;
  *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
          SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
          SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
          SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
  *callbacks = {};
  callbacks->register_client = {&OnRegister, self};
  callbacks->interact_request = {&IgnoreInteractRequest, self};
  callbacks->interact_done = {&IgnoreInteractDone, self};
  callbacks->save_yourself_request = {&IgnoreSaveRequest, self};
  callbacks->save_yourself_phase2_request = {&IgnorePhase2Request, self};
  callbacks->save_yourself_done = {&OnSaveDone, self};
  callbacks->close_connection = {&OnCloseConnection, self};
  callbacks->set_properties = {&OnSetProperties, self};
  callbacks->delete_properties = {&OnDeleteProperties, self};
  callbacks->get_properties = {&OnGetProperties, self};
  // A nonzero status accepts the client.
  return 1;
}

Status FakeSessionManager::OnRegister(SmsConn connection, SmPointer self, char* previousId) {
  // The previous id is ignored: every registration gets a fresh id, and registered_ records
  // whether the reply could be sent.
  std::free(previousId);
  char* id = SmsGenerateClientID(connection);
  const Status accepted = SmsRegisterClientReply(connection, id);
  std::free(id);
  static_cast<FakeSessionManager*>(self)->registered_ = accepted != 0;
  return accepted;
}

void FakeSessionManager::OnSaveDone(SmsConn, SmPointer self, Bool success) {
  // Only a successful save sets it, so a client that reports failure leaves PumpUntil waiting on
  // SaveDone until its bound.
  static_cast<FakeSessionManager*>(self)->saveDone_ = success != False;
}

void FakeSessionManager::OnCloseConnection(SmsConn, SmPointer self, int count, char** reasons) {
  // The client is closing on its own; its reasons are freed and the connection is dropped here.
  SmFreeReasons(count, reasons);
  static_cast<FakeSessionManager*>(self)->Vanish();
}

// Properties are freed and not stored, so a later get returns none of them.
void FakeSessionManager::OnSetProperties(SmsConn, SmPointer, int count, SmProp** properties) {
  for (int i = 0; i < count; ++i) {
    SmFreeProperty(properties[i]);
  }
  std::free(properties);
}

void FakeSessionManager::OnDeleteProperties(SmsConn, SmPointer, int count, char** names) {
  for (int i = 0; i < count; ++i) {
    std::free(names[i]);
  }
  std::free(names);
}

void FakeSessionManager::OnGetProperties(SmsConn connection, SmPointer) {
  // Returns an empty list, whatever the client has set.
  SmsReturnProperties(connection, 0, nullptr);
}

}  // namespace kqvx::test

#pragma once
// A desktop session manager of the test's own (XSMP over ICE, on a local
// socket only): it takes one client's registration, asks it to save itself
// before a shut-down, tells it to die, or vanishes under it.

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <chrono>
#include <functional>
#include <string>

namespace kqvx::test {

class FakeSessionManager {
 public:
  // Listens; throws std::runtime_error when it cannot.
  FakeSessionManager();
  FakeSessionManager(const FakeSessionManager&) = delete;
  FakeSessionManager& operator=(const FakeSessionManager&) = delete;
  ~FakeSessionManager();

  // What SESSION_MANAGER holds for a client.
  const std::string& Address() const { return address_; }

  // Handles the clients' messages until `done()` holds; false after `bound`.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound);
  bool Registered() const { return registered_; }
  // The client's answer to SaveYourself: unset before it answers.
  bool SaveDone() const { return saveDone_; }

  // "Save yourself" as before a shut-down, without interaction.
  void AskToSaveForShutdown();
  void TellToDie();
  // Drops the client's connection without a word, as a crashing manager does.
  void Vanish();

 private:
  static Status OnNewClient(SmsConn connection, SmPointer self, unsigned long* mask,
                            SmsCallbacks* callbacks, char** failureReason);
  static Status OnRegister(SmsConn connection, SmPointer self, char* previousId);
  static void OnSaveDone(SmsConn connection, SmPointer self, Bool success);
  static void OnCloseConnection(SmsConn connection, SmPointer self, int count, char** reasons);
  static void OnSetProperties(SmsConn connection, SmPointer self, int count, SmProp** properties);
  static void OnDeleteProperties(SmsConn connection, SmPointer self, int count, char** names);
  static void OnGetProperties(SmsConn connection, SmPointer self);
  void Accept(IceListenObj listener);

  int listenCount_ = 0;
  IceListenObj* listeners_ = nullptr;
  std::string address_;
  IceConn ice_ = nullptr;
  SmsConn client_ = nullptr;
  bool registered_ = false;
  bool saveDone_ = false;
};

}  // namespace kqvx::test

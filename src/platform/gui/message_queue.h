#pragma once
// The queue into the GUI thread: posted messages and waiting synchronous calls,
// in the order in which they arrived. Safe from any thread.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

#include "platform/gui/message.h"
#include "platform/gui/sync_call.h"

namespace kqvx::platform::gui {

using QueueItem = std::variant<Message, std::shared_ptr<SyncCall>>;

class MessageQueue {
public:
  void Post(const Message& message);
  // Refused (false) once the queue is closed: nobody would run the call.
  bool Call(std::shared_ptr<SyncCall> call);
  std::optional<QueueItem> Pop();
  std::size_t Size() const;
  // Blocks until something is queued or the queue is closed.
  void WaitForItem() const;

  // Shutdown: releases the queued calls without running them and refuses later
  // ones. Posted messages stay.
  void Close();
  bool Closed() const;
  // Releases the queued calls, forgets everything queued and opens the queue again.
  void Reset();

private:
  void Push(QueueItem item);
  void ReleaseCalls();

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<QueueItem> items_;
  bool closed_ = false;
};

}  // namespace kqvx::platform::gui

/*
 * Every operation takes the one mutex, so items from any thread are kept in arrival order. Push
 * wakes every waiter, and Close wakes them too, so WaitForItem returns even with nothing queued.
 * Close and Reset release each queued synchronous call without running it.
 */
#include "platform/gui/message_queue.h"

#include <utility>

namespace kqvx::platform::gui {

// Unlike Call, Post still queues after Close, so a message posted then still reaches Pop.
void MessageQueue::Post(const Message& message) {
  std::lock_guard lock(mutex_);
  Push(message);
}

bool MessageQueue::Call(std::shared_ptr<SyncCall> call) {
  std::lock_guard lock(mutex_);
  if (closed_) {
    return false;
  }
  Push(std::move(call));
  return true;
}

std::optional<QueueItem> MessageQueue::Pop() {
  std::lock_guard lock(mutex_);
  if (items_.empty()) {
    return std::nullopt;
  }
  QueueItem item = std::move(items_.front());
  items_.pop_front();
  return item;
}

std::size_t MessageQueue::Size() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

void MessageQueue::WaitForItem() const {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return closed_ || !items_.empty(); });
}

void MessageQueue::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  ReleaseCalls();
  changed_.notify_all();
}

bool MessageQueue::Closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

void MessageQueue::Reset() {
  std::lock_guard lock(mutex_);
  ReleaseCalls();
  items_.clear();
  closed_ = false;
}

// With the lock held.
void MessageQueue::Push(QueueItem item) {
  items_.push_back(std::move(item));
  changed_.notify_all();
}

// With the lock held.
void MessageQueue::ReleaseCalls() {
  // Removes only the synchronous calls, releasing each as it is removed; messages keep their
  // places.
  std::erase_if(items_, [](const QueueItem& item) {
    const auto* call = std::get_if<std::shared_ptr<SyncCall>>(&item);
    if (call != nullptr) {
      (*call)->Release();
    }
    return call != nullptr;
  });
}

}  // namespace kqvx::platform::gui

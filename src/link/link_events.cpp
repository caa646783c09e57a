#include "link/link_events.h"

#include <mutex>

#include "shell/device_event.h"

namespace kqvx::link {
namespace {

constexpr std::uint64_t kNoLink = 0;

std::mutex linkLock;
std::uint64_t currentLink = kNoLink + 1;  // guarded by linkLock
thread_local std::uint64_t threadLink = kNoLink;

}  // namespace

void SupersedeLinks() {
  std::lock_guard guard(linkLock);
  ++currentLink;
}

std::uint64_t CurrentLink() {
  std::lock_guard guard(linkLock);
  return currentLink;
}

void BelongToLink(std::uint64_t link) { threadLink = link; }

void PostLinkEvent(std::int64_t code, std::int64_t arg, const std::function<void()>& store) {
  // Posted under the lock: an event that passed the test is queued before the
  // next link begins, and so is handled before anything of that link.
  StoreForLink([&] {
    if (store) {
      store();
    }
    shell::PostDeviceEvent(code, arg);
  });
}

// The test and the store under one lock: a link begun after the test waits
// until the store is done, and one begun before it sees none.
void StoreForLink(const std::function<void()>& store) {
  std::lock_guard guard(linkLock);
  if (threadLink == kNoLink || threadLink == currentLink) {
    store();
  }
}

}  // namespace kqvx::link

#pragma once
// The device events of the polling threads, and the link each belongs to.
//
// Every connect of the window begins a new link. The thread of an earlier one
// may still be ending then (a name that takes long to resolve, an exchange that
// nobody can cut short) and must not change what the window shows of the new
// link: its late evConnected, evDisconnected or error results would put the
// live link into the wrong state or count towards its loss. So from the moment
// the window begins a link, whatever a thread of an earlier link still posts or
// stores (values, instrument texts, the data folder) is dropped. Its log lines
// still come.

#include <cstdint>
#include <functional>

namespace kqvx::link {

// GUI thread: a new link begins; the threads of all earlier ones are superseded.
void SupersedeLinks();
// The link begun last: a polling thread made now belongs to it.
std::uint64_t CurrentLink();
// The calling thread's events belong to `link` from now on. A thread that
// belongs to no link (a test that drives a transport itself) always posts.
void BelongToLink(std::uint64_t link);

// Runs `store` (the data the event announces, if any) and posts the event to
// the window, as one step: either both happen before the next link begins,
// or neither does.
void PostLinkEvent(std::int64_t code, std::int64_t arg, const std::function<void()>& store = {});
// Runs `store` (shared data that the link writes without announcing it, such
// as the data folder) in the same way: only while the link is current.
void StoreForLink(const std::function<void()>& store);

}  // namespace kqvx::link

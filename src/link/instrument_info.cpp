/*
 * Keeps the one shared instrument record in a file-local variable: readers copy or compare it
 * under shell::SharedTextLock(), and edits reach it only through StoreForLink.
 */
#include "link/instrument_info.h"

#include <mutex>

#include "link/link_events.h"
#include "shell/settings.h"

namespace kqvx::link {
namespace {

TInstrumentInfo info;  // guarded by shell::SharedTextLock()

}  // namespace

TInstrumentInfo InstrumentInfo() {
  std::lock_guard guard(shell::SharedTextLock());
  return info;
}

bool HasInstrumentNames(const TInstrumentInfo& names) {
  std::lock_guard guard(shell::SharedTextLock());
  return info.MainUnitName == names.MainUnitName && info.ModuleName == names.ModuleName;
}

void EditInstrumentInfo(const std::function<void(TInstrumentInfo&)>& edit) {
  // The link lock is taken first and the text lock inside it, so a superseded thread's edit never
  // runs.
  StoreForLink([&] {
    std::lock_guard guard(shell::SharedTextLock());
    edit(info);
  });
}

}  // namespace kqvx::link

#include "log/sample_runs.h"

#include "shell/settings.h"

namespace kqvx::log {

// The folder and the names are looked at one after the other, not in one step:
// identification replaces both before its link's first poll, and snapshots are
// taken of polls only.
void TSampleRuns::Note(std::int32_t index) {
  if (texts_ == nullptr || !shell::DataFolderIs(texts_->Folder) ||
      !link::HasInstrumentNames(texts_->Names)) {
    texts_ =
        std::make_shared<const TLinkTexts>(TLinkTexts{shell::DataFolder(), link::InstrumentInfo()});
  }
  if (runs_.empty() || runs_.back().Texts != texts_) {
    runs_.push_back({index, texts_});
  }
}

}  // namespace kqvx::log

#pragma once
// Which link took each snapshot. Snapshots wait in the sample buffer until a
// hand-over is allowed, and the link may change meanwhile (a Disconnect! whose
// hand-over was refused, then Connect! to another instrument): each snapshot
// must still go to the file of the link that took it, under that link's
// header. So the buffer keeps, beside the snapshots, the runs of them that
// were taken with the same folder and instrument names.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/instrument_info.h"

namespace kqvx::log {

// A link as its files see it.
struct TLinkTexts {
  std::string Folder;           // DataFolder, where its files go
  link::TInstrumentInfo Names;  // the main-unit and module names of a new file's header
};

// Consecutive snapshots taken on one link, from index First to the next run's First.
struct TSampleRun {
  std::int32_t First = 0;
  std::shared_ptr<const TLinkTexts> Texts;
};

class TSampleRuns {
public:
  // The snapshot at `index` has just been taken: it joins the last run while
  // the link's texts are still that run's, else it begins a new run. The texts
  // are compared where they stand and copied only when they have changed, so
  // that a snapshot costs no allocation.
  void Note(std::int32_t index);
  // Since the last Clear, in index order.
  const std::vector<TSampleRun>& Runs() const { return runs_; }
  // After a hand-over; the texts last seen stay for the comparison.
  void Clear() { runs_.clear(); }

private:
  std::vector<TSampleRun> runs_;
  std::shared_ptr<const TLinkTexts> texts_;  // of the last snapshot noted
};

}  // namespace kqvx::log

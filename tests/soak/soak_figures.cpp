/*
 * Folds the watch's timed samples into one settled sample per stretch of normal service, picks the
 * ones at chosen times, and lays them out with the phase counts as the summary table.
 * SettledStretches has to run first, because SettledAfter searches its in-order result.
 * FirstLostLinkBack gives SettledAfter a time to search for; that time is infinite when no lost
 * link came back, so the search then finds nothing. SummaryTable only reads a finished SoakFigures
 * and builds every row through Line, with resources spread over five Columns.
 */
#include "soak_figures.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <limits>

namespace kqvx::test {
namespace {

// Descriptors and threads keep the lowest count of the stretch, while memory takes the newest
// sample, so after the fold it is the stretch's last memory.
ProcessSample Fewest(ProcessSample settled, const ProcessSample& sample) {
  settled.fds = std::min(settled.fds, sample.fds);
  settled.threads = std::min(settled.threads, sample.threads);
  settled.rssKb = sample.rssKb;
  settled.anonKb = sample.anonKb;
  return settled;
}

std::string Number(double value, const char* format) {
  char text[32];
  // The 32-byte buffer holds any number these formats print for run times and waits.
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Line(const std::string& name, const std::string& text) {
  char line[160];
  // Names are padded to 28 characters; snprintf cuts a whole line longer than 159 characters.
  std::snprintf(line, sizeof line, "%-28s %s\n", name.c_str(), text.c_str());
  return line;
}

std::string Columns(const std::string& name, std::initializer_list<std::string> texts) {
  std::string columns;
  for (const std::string& text : texts) {
    char column[16];
    // Each text is right-aligned in 14 characters; a text over 15 characters is cut by the 16-byte
    // buffer.
    std::snprintf(column, sizeof column, "%14s", text.c_str());
    columns += column;
  }
  return Line(name, columns);
}

// A figure at 1 min, after the first lost link, at half time, at the end and
// its highest.
template <typename Figure>
std::string ResourceLine(const std::string& name, const SoakFigures& figures,
                         Figure ProcessSample::*figure) {
  // A stretch that was never found prints "-", while the highest is always printed.
  const auto at = [&](const std::optional<SettledSample>& settled) {
    return settled ? std::to_string(settled->sample.*figure) : std::string("-");
  };
  return Columns(name, {at(figures.atOneMinute), at(figures.afterFirstLoss),
                        at(figures.atHalfTime), at(figures.atEnd),
                        std::to_string(figures.highest.*figure)});
}

std::string ExitText(const std::optional<int>& status) {
  if (!status) {
    return "still running";
  }
  if (WIFEXITED(*status)) {
    return "exit status " + std::to_string(WEXITSTATUS(*status));
  }
  // For example, an end by a signal is not WIFEXITED, so the raw wait status is printed.
  return "wait status " + std::to_string(*status);
}

}  // namespace

std::vector<SettledSample> SettledStretches(const std::vector<TimedSample>& samples) {
  std::vector<SettledSample> stretches;
  int current = kNoStretch;
  for (const TimedSample& timed : samples) {
    // Samples outside normal service or from a dead process belong to no stretch.
    if (timed.stretch == kNoStretch || !timed.sample.alive) {
      continue;
    }
    // Each ServeNormally call uses a new number, so a changed number always opens a new entry that
    // starts from this sample.
    if (timed.stretch != current) {
      stretches.push_back({timed.seconds, timed.sample});
      current = timed.stretch;
    }
    // Overwriting seconds every time leaves it at the stretch's last sample. For example, fds 12,
    // 11 and 13 at 10.0, 10.5 and 11.0 s give 11 fds at 11.0 s.
    stretches.back() = {timed.seconds, Fewest(stretches.back().sample, timed.sample)};
  }
  return stretches;
}

std::optional<SettledSample> SettledAfter(const std::vector<SettledSample>& stretches,
                                          double seconds) {
  // The stretches are in time order, so this is the earliest one ending at or after the time; an
  // infinite time finds none.
  const auto found =
      std::find_if(stretches.begin(), stretches.end(),
                   [seconds](const SettledSample& s) { return s.seconds >= seconds; });
  return found == stretches.end() ? std::nullopt : std::optional(*found);
}

ProcessSample Highest(const std::vector<TimedSample>& samples) {
  ProcessSample highest;
  for (const TimedSample& timed : samples) {
    // Unlike the stretches, this includes every sample, dead or unmarked, starting from a
    // default-constructed sample.
    highest.rssKb = std::max(highest.rssKb, timed.sample.rssKb);
    highest.anonKb = std::max(highest.anonKb, timed.sample.anonKb);
    highest.threads = std::max(highest.threads, timed.sample.threads);
    highest.fds = std::max(highest.fds, timed.sample.fds);
  }
  return highest;
}

bool AlwaysAlive(const std::vector<TimedSample>& samples) {
  // An empty list counts as not alive.
  return !samples.empty() && std::all_of(samples.begin(), samples.end(),
                                         [](const TimedSample& s) { return s.sample.alive; });
}

bool LostAndBack(const PhaseResult& phase) { return phase.linkLost && phase.backAt >= 0; }

double FirstLostLinkBack(const std::vector<PhaseResult>& phases) {
  const auto found = std::find_if(phases.begin(), phases.end(), LostAndBack);
  return found == phases.end() ? std::numeric_limits<double>::infinity() : found->backAt;
}

std::string SummaryTable(const SoakFigures& figures) {
  std::size_t restored = 0;
  std::size_t lost = 0;
  double longest = 0;
  for (const PhaseResult& phase : figures.phases) {
    // A phase counts as restored when restoredAfter is zero or more.
    restored += phase.restoredAfter >= 0 ? 1 : 0;
    lost += phase.linkLost ? 1 : 0;
    // Starting at 0 keeps a never-restored -1 from showing as the longest wait.
    longest = std::max(longest, phase.restoredAfter);
  }
  return "== fault soak over " + figures.link + ": " + Number(figures.minutesAsked, "%.0f") +
         " min asked, " + Number(figures.secondsRun / 60, "%.1f") + " min run ==\n" +
         Line("fault phases", std::to_string(figures.phases.size()) + ", " +
                                  std::to_string(restored) + " restored (longest wait " +
                                  Number(longest, "%.1f") + " s)") +
         Line("outages with the link lost", std::to_string(lost)) +
         Columns("", {"at 1 min", "1st loss back", "at half time", "at the end", "highest"}) +
         ResourceLine("resident memory (kB)", figures, &ProcessSample::rssKb) +
         ResourceLine("  heap and stacks (kB)", figures, &ProcessSample::anonKb) +
         ResourceLine("file descriptors", figures, &ProcessSample::fds) +
         ResourceLine("threads", figures, &ProcessSample::threads) +
         Line("real polls", std::to_string(figures.realPolls)) +
         Line("rows", std::to_string(figures.rows) + " in " + std::to_string(figures.files) +
                          " file(s), " + std::to_string(figures.rowFaults) + " faulty") +
         Line("process",
              std::string(figures.alwaysAlive ? "alive throughout" : "GONE during the soak") +
                  ", " + ExitText(figures.exitStatus) + " after SIGTERM");
}

}  // namespace kqvx::test

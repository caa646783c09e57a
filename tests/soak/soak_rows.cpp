/*
 * Walks the Documents tree for .txt files and checks each file's last line end and its two header
 * lines. It then checks every later line field by field, counting files, rows and faulty ones, and
 * tallying the good rows by IAV. All faults are counted, but only the first kMaxFaults are
 * described.
 */
#include "soak_rows.h"

#include <regex>

#include "e2e/day_file.h"

namespace kqvx::test {
namespace {

namespace fs = std::filesystem;

// A row has 28 fields, field 0 being the date; field 15 is the IAV, and fields 26 and 27 are
// counters.
constexpr std::size_t kFields = 28;
constexpr std::size_t kIavField = 15;
constexpr std::size_t kFirstCounter = 26;  // DI1, then DI2
constexpr std::size_t kMaxFaults = 20;     // enough to see what went wrong

// The form of field `index` of a row.
const std::regex& FieldForm(std::size_t index) {
  // Day-month-two-digit-year, with an optional time of day.
  static const std::regex kTime(R"(\d{1,2}-\d{1,2}-\d\d( \d\d:\d\d:\d\d)?)");
  static const std::regex kWhole(R"(-?\d+)");
  static const std::regex kHundredths(R"(-?\d+\.\d\d)");
  if (index == 0) {
    return kTime;
  }
  // Field 1 and the counters are whole numbers; all other fields need exactly two decimals, such
  // as 5.03.
  return index == 1 || index >= kFirstCounter ? kWhole : kHundredths;
}

// Gives only the first problem found, or an empty string for a good row.
std::string RowFault(const std::string& row, const std::set<std::string>& iavTexts) {
  const std::vector<std::string> fields = RowFields(row);
  if (fields.size() != kFields) {
    return std::to_string(fields.size()) + " fields";
  }
  for (std::size_t i = 0; i < kFields; ++i) {
    if (!std::regex_match(fields[i], FieldForm(i))) {
      return "field " + std::to_string(i + 1) + " is \"" + fields[i] + "\"";
    }
  }
  if (!iavTexts.contains(fields[kIavField])) {
    return "IAV " + fields[kIavField] + " was never served";
  }
  return {};
}

void ReadFile(const fs::path& file, const std::set<std::string>& iavTexts, SoakRows& rows) {
  const auto fault = [&](const std::string& what) {
    if (++rows.faulty <= kMaxFaults) {
      rows.faults.push_back(file.filename().string() + ": " + what);
    }
  };
  const std::string text = FileText(file);
  // A missing last line end is a fault, but the file is still read.
  if (!text.ends_with('\n')) {
    fault("a cut line at the end");
  }
  const std::vector<std::string> lines = TextLines(text);
  if (lines.size() < 2 || !lines[0].starts_with("# Unit and modules\t") ||
      !lines[1].starts_with("# date time\tDevice\tV01\tV02\tV02\t")) {
    fault("no header");
    // A file without the header is not counted among the files, and its rows are not read.
    return;
  }
  ++rows.files;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    ++rows.rows;
    if (const std::string what = RowFault(lines[i], iavTexts); !what.empty()) {
      fault("line " + std::to_string(i + 1) + ": " + what + ": " + lines[i]);
    } else {
      // Only good rows are tallied by their IAV, which is compared with the real polls.
      ++rows.rowsPerIav[RowFields(lines[i])[kIavField]];
    }
  }
}

}  // namespace

SoakRows ReadSoakRows(const fs::path& documents, const std::set<std::string>& iavTexts) {
  SoakRows rows;
  std::error_code error;
  // A missing folder or a walk error ends the walk quietly, leaving whatever was counted so far.
  for (fs::recursive_directory_iterator entry(documents, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->is_regular_file() && entry->path().extension() == ".txt") {
      ReadFile(entry->path(), iavTexts, rows);
    }
  }
  return rows;
}

}  // namespace kqvx::test

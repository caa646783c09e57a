/*
 * Tests WriteMeasurementFile on real files in a TempFolder. A new file gets both headers before
 * its rows, an existing one is appended to, and a line cut short is ended first. Each failure
 * returns text naming the operation, the system's reason and the file. Mode and size cases run in
 * a child without root rights, which returns 0 only when the expected text came back.
 */
#include "log/measurement_file.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "log/example_record.h"
#include "log/measurement_row.h"
#include "log/temp_folder.h"
#include "support/unprivileged_child.h"

namespace kqvx::test {
namespace {

using link::TMeasurementRecord;

// Record times count days, so one second is 1/86400 of a day.
constexpr double kSecond = 1.0 / 86400;
constexpr int kBoundMs = 10000;

// `count` snapshots one second apart from the example's time, behind a
// never-filled index 0.
std::vector<TMeasurementRecord> Batch(int count) {
  // Index 0 stays a default record and is passed to Write too, which checks that a record with no
  // row is skipped.
  std::vector<TMeasurementRecord> records(1);
  for (int i = 0; i < count; ++i) {
    TMeasurementRecord record = ExampleRecord();
    record.Time += i * kSecond;
    record.DI1 = i;
    records.push_back(record);
  }
  return records;
}

// Builds the bytes a batch should add, using the same HasRow filter, so the empty index 0 adds
// nothing.
std::string RowsOf(const std::vector<TMeasurementRecord>& records) {
  std::string rows;
  for (const TMeasurementRecord& record : records) {
    if (log::HasRow(record)) {
      log::AppendRow(rows, record);
    }
  }
  return rows;
}

class MeasurementFileTest : public ::testing::Test {
protected:
  std::string Write(const std::vector<TMeasurementRecord>& records) {
    return log::WriteMeasurementFile(fileName, records, kUnitLine);
  }

  TempFolder folder;
  std::string fileName = folder.Path() + "2026-12-13_14-03-09.txt";
};

TEST_F(MeasurementFileTest, NewFileHasBothHeadersThenRowsAreAppended) {
  // The default record ahead of the example adds no row, so the file holds the two header lines
  // and one row.
  ASSERT_EQ(Write({TMeasurementRecord{}, ExampleRecord()}), "");
  EXPECT_EQ(ReadFile(fileName), std::string(kUnitLine) + kColumnLine + kExampleRow);

  const std::vector<TMeasurementRecord> second = Batch(3);
  ASSERT_EQ(Write(second), "");
  EXPECT_EQ(ReadFile(fileName), std::string(kUnitLine) + kColumnLine + kExampleRow + RowsOf(second));
}

TEST_F(MeasurementFileTest, AFileCutByACrashGetsItsLineEndFirst) {
  // The last row stops partway through its time, with no newline.
  WriteFile(fileName, std::string(kUnitLine) + kColumnLine + "13-12-26 14:0");
  ASSERT_EQ(Write({ExampleRecord()}), "");
  EXPECT_EQ(ReadFile(fileName),
            std::string(kUnitLine) + kColumnLine + "13-12-26 14:0\n" + kExampleRow);
}

TEST_F(MeasurementFileTest, ASymbolicLinkToAFileIsAppendedTo) {
  const std::string target = folder.Path() + "target.txt";
  WriteFile(target, "earlier\n");
  // fileName itself is the link, so the rows must reach the target rather than replace the link
  // with a new file.
  std::filesystem::create_symlink(target, fileName);
  ASSERT_EQ(Write({ExampleRecord()}), "");
  EXPECT_EQ(ReadFile(target), std::string("earlier\n") + kExampleRow);
}

struct CreateCase {
  const char* name;
  std::string (*prepare)(const std::string& folder);  // the file name
  const char* systemText;
};

void PrintTo(const CreateCase& c, std::ostream* out) { *out << c.name; }

class CreateError : public MeasurementFileTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateError, NamesTheOperationTheReasonAndTheFileAndWritesNothing) {
  const std::string name = GetParam().prepare(folder.Path());
  // The text has two lines: the operation and the system's reason, then the full file name.
  EXPECT_EQ(log::WriteMeasurementFile(name, Batch(2), kUnitLine),
            std::string("Error in file operation ReWrite: ") + GetParam().systemText + "\n" + name);
  EXPECT_FALSE(std::filesystem::is_regular_file(name));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, CreateError,
    ::testing::Values(
        // The data folder could not be made: a file stands where a folder should.
        CreateCase{"FolderIsAFile",
                   [](const std::string& folder) {
                     WriteFile(folder + "KQV3", "");
                     return folder + "KQV3/host/2026-12-13_14-03-09.txt";
                   },
                   "Not a directory"},
        CreateCase{"FolderMissing",
                   [](const std::string& folder) {
                     return folder + "KQV3/2026-12-13_14-03-09.txt";
                   },
                   "No such file or directory"},
        CreateCase{"NameIsAFolder",
                   [](const std::string& folder) {
                     std::filesystem::create_directory(folder + "2026-12-13_14-03-09.txt");
                     return folder + "2026-12-13_14-03-09.txt";
                   },
                   "Is a directory"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Root may write anyway: the open is made by an ordinary user.
TEST_F(MeasurementFileTest, AFileThatCannotBeOpenedForAppendingKeepsItsBytes) {
  WriteFile(fileName, "earlier\n");
  ::chmod(folder.Path().c_str(), 0777);
  ::chmod(fileName.c_str(), 0444);
  // With the folder open to all and the file read-only for everyone, the child's append fails;
  // status 0 means the returned text matched exactly.
  const std::optional<int> status = RunUnprivileged(
      [&] {
        return Write(Batch(2)) == "Error in file operation APPEND: Permission denied\n" + fileName
                   ? 0
                   : 1;
      },
      kBoundMs);
  EXPECT_EQ(status, 0);
  // The refused append left the earlier bytes in place, with no header added.
  EXPECT_EQ(ReadFile(fileName), "earlier\n");
}

// Appending needs no read access: the last byte is looked at only where it can
// be read. The file is root's; the ordinary user may write it, read it not.
TEST_F(MeasurementFileTest, AWriteOnlyFileIsAppendedTo) {
  WriteFile(fileName, "earlier\n");
  ::chmod(folder.Path().c_str(), 0777);
  ::chmod(fileName.c_str(), 0222);
  // The batch is built outside the child, so the parent can compare the bytes it wrote using
  // RowsOf.
  const std::vector<TMeasurementRecord> batch = Batch(2);
  const std::optional<int> status =
      RunUnprivileged([&] { return Write(batch).empty() ? 0 : 1; }, kBoundMs);
  EXPECT_EQ(status, 0);
  // The file already held a whole line, so no headers and no line end are added, only the rows.
  EXPECT_EQ(ReadFile(fileName), "earlier\n" + RowsOf(batch));
}

// A full disk: the file may not grow past `limit` bytes.
class FullDisk : public MeasurementFileTest, public ::testing::WithParamInterface<rlim_t> {};

TEST_P(FullDisk, LeavesOnlyWholeLines) {
  const rlim_t limit = GetParam();
  // 3601 rows give a file larger than the biggest limit, which the assertion below checks.
  const std::vector<TMeasurementRecord> batch = Batch(3601);
  ::chmod(folder.Path().c_str(), 0777);
  const std::optional<int> status = RunUnprivileged(
      [&] {
        ::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        // The soft and hard limits are both `limit`, so the child cannot raise the limit again.
        const rlimit fileSize{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
        return Write(batch) == "Error in file operation WRITE: File too large\n" + fileName ? 0 : 1;
      },
      kBoundMs);
  EXPECT_EQ(status, 0);

  const std::string whole = std::string(kUnitLine) + kColumnLine + RowsOf(batch);
  ASSERT_GT(whole.size(), limit);
  // Cuts at the last newline before byte `limit`: with limit 20, inside the unit line, rfind gives
  // npos, and npos + 1 wraps to 0, so an empty file is expected.
  const std::size_t kept = whole.rfind('\n', limit - 1) + 1;  // 0 when no line fits
  EXPECT_EQ(ReadFile(fileName), whole.substr(0, kept));
}

// In the first line, in the first block of rows, in a later block.
INSTANTIATE_TEST_SUITE_P(Limits, FullDisk, ::testing::Values(20, 5000, 70000, 500000));

}  // namespace
}  // namespace kqvx::test

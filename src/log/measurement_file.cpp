#include "log/measurement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "log/measurement_row.h"
#include "platform/retry_eintr.h"
#include "platform/unique_fd.h"
#include "platform/write_all.h"

namespace kqvx::log {
namespace {

// Rows are gathered into blocks of about this size, each written by one call.
constexpr std::size_t kBlockBytes = 64 * 1024;

std::string FileError(std::string_view operation, int error, const std::string& fileName) {
  return "Error in file operation " + std::string(operation) + ": " +
         std::generic_category().message(error) + "\n" + fileName;
}

// A symbolic link to a file counts; a folder of that name does not.
bool FileExists(const std::string& fileName) {
  struct stat info {};
  return ::stat(fileName.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

off_t FileSize(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? info.st_size : 0;
}

// Writes whole lines at the end of an open file, and keeps the file ending in
// a whole line when a write fails.
class WholeLineWriter {
public:
  explicit WholeLineWriter(int fd) : fd_(fd), end_(FileSize(fd)) {}

  // `lines` holds whole lines only. Returns 0, or the error number of the write
  // that failed, after cutting off the part of a line that reached the file.
  int Write(std::string_view lines) {
    const int error = platform::WriteAll(
        fd_, {reinterpret_cast<const std::uint8_t*>(lines.data()), lines.size()}, &::write);
    if (error == 0) {
      end_ += static_cast<off_t>(lines.size());
      return 0;
    }
    const auto reached = static_cast<std::size_t>(std::max<off_t>(FileSize(fd_) - end_, 0));
    const std::size_t lastLineEnd = lines.substr(0, reached).rfind('\n');
    end_ += lastLineEnd == std::string_view::npos ? 0 : static_cast<off_t>(lastLineEnd + 1);
    // Nothing better is left to do when even this fails.
    static_cast<void>(::ftruncate(fd_, end_));
    return error;
  }

private:
  int fd_;
  off_t end_;
};

// Opens an existing file for appending: with read access too where the user
// has it, to look at the last byte, else for writing alone.
int OpenToAppend(const std::string& fileName) {
  int fd = -1;
  for (const int access : {O_RDWR, O_WRONLY}) {
    fd = platform::RetryOnEintr(
        [&] { return ::open(fileName.c_str(), access | O_APPEND | O_CLOEXEC); });
    if (fd >= 0 || errno != EACCES) {
      break;
    }
  }
  return fd;
}

int CreateFile(const std::string& fileName) {
  return platform::RetryOnEintr([&] {
    return ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  });
}

// "\n" when the file's last byte is not a line end, else "" (also where the
// byte cannot be read: the file was opened for writing alone).
std::string LineEndIfCut(int fd) {
  const off_t size = FileSize(fd);
  char last = '\n';
  if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n') {
    return "\n";
  }
  return "";
}

// Writes `block` (whole lines) and then the rows, in blocks. Returns 0 or the
// error number of the write that failed; the rest of the batch is not written.
int WriteRows(WholeLineWriter& file, std::string block,
              std::span<const link::TMeasurementRecord> records) {
  for (const link::TMeasurementRecord& record : records) {
    if (!HasRow(record)) {
      continue;
    }
    AppendRow(block, record);
    if (block.size() >= kBlockBytes) {
      if (const int error = file.Write(block); error != 0) {
        return error;
      }
      block.clear();
    }
  }
  return file.Write(block);
}

}  // namespace

std::string WriteMeasurementFile(const std::string& fileName,
                                 std::span<const link::TMeasurementRecord> records,
                                 const std::string& unitAndModulesLine) {
  const bool exists = FileExists(fileName);
  const platform::UniqueFd fd(exists ? OpenToAppend(fileName) : CreateFile(fileName));
  if (!fd.Valid()) {
    return FileError(exists ? "APPEND" : "ReWrite", errno, fileName);
  }
  WholeLineWriter file(fd.Get());
  const int error =
      WriteRows(file, exists ? LineEndIfCut(fd.Get()) : unitAndModulesLine + ColumnNamesLine(),
                records);
  return error == 0 ? "" : FileError("WRITE", error, fileName);
}

}  // namespace kqvx::log

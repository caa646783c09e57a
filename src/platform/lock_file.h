#pragma once
// A UUCP-style lock file that marks a device as in use by this process; a lock
// whose process has gone is taken over.
// The file is ours only if we created it, and only then do we remove it.

#include <string>

namespace kqvx::platform {

class LockFile {
public:
  LockFile() = default;
  LockFile(LockFile&& other) noexcept;
  LockFile& operator=(LockFile&& other) noexcept;
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;
  ~LockFile() { Release(); }

  // Creates `path` if no such file exists, holding our process id as ten
  // characters right-aligned and a newline. Releases a lock held before.
  // Returns the error number (EEXIST when a live process holds the device).
  int Acquire(const std::string& path);
  // Removes the file, if we hold it.
  void Release();
  bool Held() const { return !path_.empty(); }

private:
  std::string path_;  // empty when we hold nothing
};

}  // namespace kqvx::platform

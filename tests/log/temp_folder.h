#pragma once
// A fresh folder under the temporary folder, removed with all it holds when the
// test ends.

#include <string>

namespace kqvx::test {

class TempFolder {
public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  // The folder's path, ending in "/".
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

// The whole content of a file; "" when it cannot be read.
std::string ReadFile(const std::string& path);
// Writes `text` to a new or emptied file.
void WriteFile(const std::string& path, const std::string& text);

}  // namespace kqvx::test

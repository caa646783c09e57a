#pragma once
// The texts of the About box that describe the program itself, taken from its
// version information. That is read once, at the first request, and kept for
// the run; nothing here fails towards its caller: missing information becomes
// a fixed placeholder text. GUI thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "shell/ascii_case.h"
#include "shell/version_resource.h"

namespace kqvx::shell {

struct TFixedFileInfo {
  std::array<std::uint16_t, 4> FileVersion{};  // major, minor, release, build
};

// Key and value texts in stored order.
using TVersionStringTable = std::vector<std::pair<std::string, std::string>>;

class TVersionInfo {
 public:
  // Reads the version information of `instance`, the program's own (null: the
  // program carries none, and it stays not loaded).
  void Load(const TVersionResource* instance);
  bool Loaded() const { return loaded_; }
  const TFixedFileInfo& FixedInfo() const { return fixedInfo_; }
  const std::vector<TVersionStringTable>& StringFileInfo() const { return stringFileInfo_; }

 private:
  bool loaded_ = false;
  TFixedFileInfo fixedInfo_;
  std::vector<TVersionStringTable> stringFileInfo_;
};

// Names compared ignoring letter case.
using TVersionStrings = std::map<std::string, std::string, LessIgnoringCase>;

// The program's version information, loaded at the first call; a failed load
// is not tried again.
const TVersionInfo& LoadVersionInfo();

// Fills `list` with every key whose value is not blank, the value as stored;
// for a key in several tables the last such value wins. False, with `list`
// empty, when the program has no version information.
bool VersionStringsInto(TVersionStrings& list);
// The value of `key` in any letter case; empty when it is absent or blank,
// "N/A" without version information.
std::string VersionValue(const std::string& key);

std::string FileDescriptionText();
std::string CompanyNameText();
std::string LegalCopyrightText();
std::string LegalTrademarksText();

// "major.minor.release.build" in decimal.
std::string VersionQuadText(std::uint16_t major, std::uint16_t minor, std::uint16_t release,
                            std::uint16_t build);
// The file version, "Not available" without version information.
std::string FileVersionText();

// Test seam: the version information that LoadVersionInfo reads in place of the
// program's own (null: a program without any); an empty function restores it.
void SetVersionResourceForTest(std::function<const TVersionResource*()> source);
// Test seam: the next request loads the version information again.
void ForgetVersionInfoForTest();

}  // namespace kqvx::shell

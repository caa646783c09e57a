/*
 * Loads the program's version resource once into a TVersionInfo that is kept for the run, and
 * answers the About box's version texts from it. Keys and values are cut to the version text limit
 * when they are loaded. Each lookup rebuilds a map that merges all string tables and ignores key
 * case. A missing resource makes the string lookups return "N/A" and the file version return "Not
 * available".
 */
#include "shell/version_info.h"

#include <exception>
#include <memory>
#include <span>

#include "platform/test_seam.h"
#include "shell/text_bounds.h"

namespace kqvx::shell {
namespace {

platform::TestSeam<const TVersionResource*> resourceSource;
std::unique_ptr<TVersionInfo> VersionInfoInstance;  // null until the first request

TVersionStringTable ReadStringTable(std::span<const TVersionEntry> entries) {
  TVersionStringTable table;
  for (const TVersionEntry& entry : entries) {
    // Key and value are cut separately, so a key over 255 bytes is stored shortened and can be
    // found only by its cut form.
    table.emplace_back(CutAtLimit(entry.Key), CutAtLimit(entry.Value));
  }
  return table;
}

}  // namespace

void TVersionInfo::Load(const TVersionResource* instance) {
  // loaded_ is cleared first, and the tables are built in a local and moved in only at the end, so
  // a null instance leaves the object not loaded.
  loaded_ = false;
  if (instance == nullptr) return;
  std::vector<TVersionStringTable> tables;
  for (std::span<const TVersionEntry> entries : instance->StringTables) {
    tables.push_back(ReadStringTable(entries));
  }
  fixedInfo_.FileVersion = instance->FileVersion;
  stringFileInfo_ = std::move(tables);
  loaded_ = true;
}

const TVersionInfo& LoadVersionInfo() {
  if (!VersionInfoInstance) {
    auto info = std::make_unique<TVersionInfo>();
    // The new object is kept even when Load finds no resource, which is why a failed load is not
    // tried again.
    info->Load(resourceSource.Get([] { return &ProgramVersionResource(); }));
    VersionInfoInstance = std::move(info);
  }
  return *VersionInfoInstance;
}

bool VersionStringsInto(TVersionStrings& list) {
  const TVersionInfo& info = LoadVersionInfo();
  list.clear();
  if (!info.Loaded()) return false;
  for (const TVersionStringTable& table : info.StringFileInfo()) {
    for (const auto& [key, value] : table) {
      // A blank later value does not replace an earlier value that is not blank.
      if (!TrimBlanks(value).empty()) list.insert_or_assign(key, value);
    }
  }
  return true;
}

std::string VersionValue(const std::string& key) {
  try {
    TVersionStrings list;
    if (!VersionStringsInto(list)) return "N/A";
    const auto found = list.find(key);
    return found == list.end() ? std::string() : found->second;
  } catch (const std::exception&) {
    return "N/A";  // a text the box can still show; nothing is reported
  }
}

std::string FileDescriptionText() { return VersionValue("FileDescription"); }

std::string CompanyNameText() { return VersionValue("CompanyName"); }

std::string LegalCopyrightText() { return VersionValue("LegalCopyright"); }

std::string LegalTrademarksText() { return VersionValue("LegalTrademarks"); }

std::string VersionQuadText(std::uint16_t major, std::uint16_t minor, std::uint16_t release,
                            std::uint16_t build) {
  return std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(release) + '.' +
         std::to_string(build);
}

std::string FileVersionText() {
  const TVersionInfo& info = LoadVersionInfo();
  if (!info.Loaded()) return "Not available";
  const auto& [major, minor, release, build] = info.FixedInfo().FileVersion;
  return VersionQuadText(major, minor, release, build);
}

void SetVersionResourceForTest(std::function<const TVersionResource*()> source) {
  resourceSource.Set(std::move(source));
}

void ForgetVersionInfoForTest() { VersionInfoInstance.reset(); }

}  // namespace kqvx::shell

#include "link/instrument_folder.h"

#include <algorithm>

#include "shell/settings.h"

namespace kqvx::link {

// The host text comes from an edit field, so it could otherwise lead the
// measurement files out of the vendor folder.
std::string HostFolderName(std::string_view host) {
  std::string name(host);
  std::replace(name.begin(), name.end(), '/', '_');
  if (name.empty() || name == "." || name == "..") {
    name.assign(std::max<std::size_t>(name.size(), 1), '_');
  }
  return name;
}

std::string InstrumentDataFolder(std::string_view typeText, std::string_view linkFolder) {
  std::string folder = shell::VendorFolder();
  folder += typeText;
  folder += '/';
  folder += linkFolder;
  folder += '/';
  return folder;
}

}  // namespace kqvx::link

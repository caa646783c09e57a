#pragma once
// Where the measurement files of an identified instrument go: one folder per
// instrument type and link under the vendor folder in the Documents folder.

#include <string>
#include <string_view>

namespace kqvx::link {

// The host text as the name of exactly one folder: every "/" becomes "_", and a
// name that would still mean no folder or a folder above ("", ".", "..") has
// each of its dots, or its emptiness, written as "_". Host names and IP
// addresses stay as they are.
std::string HostFolderName(std::string_view host);

// The vendor folder, the type, "/", the link's folder and "/".
std::string InstrumentDataFolder(std::string_view typeText, std::string_view linkFolder);

}  // namespace kqvx::link

#pragma once
// Texts on their way into GTK. Whatever the instrument or the system hands us
// may hold bytes that are not UTF-8, which GTK would refuse or cut; captions
// mark their access key with "&" where GTK wants "_".

#include <string>
#include <string_view>

namespace kqvx::platform::gui {

// The text as valid UTF-8: every invalid byte becomes U+FFFD.
std::string ValidUtf8(std::string_view text);

// A caption for GTK's mnemonic labels: "&x" marks x as the access key, "&&"
// is a literal "&", a "_" stays a literal "_". Valid UTF-8.
std::string MnemonicText(std::string_view caption);

}  // namespace kqvx::platform::gui

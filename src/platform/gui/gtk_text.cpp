#include "platform/gui/gtk_text.h"

#include <glib.h>

namespace kqvx::platform::gui {

std::string ValidUtf8(std::string_view text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

std::string MnemonicText(std::string_view caption) {
  std::string text;
  text.reserve(caption.size() + 2);
  for (std::size_t i = 0; i < caption.size(); ++i) {
    const char c = caption[i];
    if (c == '_') {
      text += "__";
    } else if (c != '&') {
      text += c;
    } else if (i + 1 < caption.size()) {
      ++i;
      // "&_" can mark no access key in GTK: the "_" stays literal.
      text += caption[i] == '&' ? "&" : caption[i] == '_' ? "__" : "_" + std::string(1, caption[i]);
    }
    // A lone "&" at the end marks nothing.
  }
  return ValidUtf8(text);
}

}  // namespace kqvx::platform::gui

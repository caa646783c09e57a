#include "shell/build_texts.h"

#include <features.h>

// CompilerText, TargetText and LclVersionText come from the build system,
// generated beside the program's version information.

// Written when the program is linked (cmake/build_date.cmake).
extern "C" const char kqvx_build_date[];

namespace kqvx::shell {

std::string BuildDateText() { return kqvx_build_date; }

std::string WidgetSetText() { return "gtk2"; }

std::string CpuDefinesText() {
#if defined(__x86_64__)
  return " 64b x86_64 AMD64 x86-64 SSE64";
#else
  return "";
#endif
}

std::string LibcBuildVersion() {
  return std::to_string(__GLIBC__) + '.' + std::to_string(__GLIBC_MINOR__);
}

}  // namespace kqvx::shell

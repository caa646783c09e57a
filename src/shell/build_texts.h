#pragma once
// Texts fixed when the program is built, for the About box.

#include <string>

namespace kqvx::shell {

// "yyyy-mm-dd at hh:nn:ss", the moment the program was linked.
std::string BuildDateText();
std::string CompilerText();
// Processor and operating system, e.g. "x86_64 - Linux".
std::string TargetText();
// Our GUI layer and the GTK version it was built against.
std::string LclVersionText();
std::string WidgetSetText();
// The processor marks of the build, each with a blank in front.
std::string CpuDefinesText();
// The C library the program was built against, "major.minor".
std::string LibcBuildVersion();

}  // namespace kqvx::shell

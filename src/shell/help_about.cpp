/*
 * Builds the texts of the Help and About boxes and shows each one in a modal information box
 * through the application object. The Help text joins a fixed introduction to HelpText, which
 * stays empty until InitDefaults has filled it. The About text is put together line by line, in a
 * fixed order, from the version, build, processor, kernel and environment readers.
 */
#include "shell/help_about.h"

#include "platform/gui/application.h"
#include "shell/build_texts.h"
#include "shell/cpu_identity.h"
#include "shell/os_pretty_name.h"
#include "shell/settings.h"
#include "shell/system_info.h"
#include "shell/text_bounds.h"
#include "shell/version_info.h"

namespace kqvx::shell {

namespace {

constexpr const char* kHelpIntroduction =
    "Run program and Connect to the instrument.\n"
    "For RS485 specify communication parameters on the command line. Tab \"Comm.\" provides "
    "general tool for sending Modbus commands to connected device.\n"
    "\n";

}  // namespace

std::string HelpBoxText() { return kHelpIntroduction + HelpText; }

std::string AboutText() {
  // Runs before CpuVendor and CpuBrand are read below. The kernel names come from a single uname
  // call, kept in a local.
  ReadCpuIdentity();
  const TKernelIdentity kernel = ReadKernelIdentity();
  // The description and its line feeds are one text under the version texts' limit.
  std::string text = CutAtLimit(FileDescriptionText() + "\n\n");
  text += "Version:\n";
  text += FileVersionText() + " Build " + BuildDateText() + '\n';
  text += CompanyNameText() + '\n';
  text += LegalCopyrightText() + '\n';
  text += LegalTrademarksText() + '\n';
  text += "Compiled:\n";
  text += LclVersionText() + ", " + CompilerText() + ", " + TargetText() + '\n';
  text += "Widget: " + WidgetSetText() + ", " + "libc: " + LibcBuildVersion() + '\n';
  text += CpuDefinesText() + '\n';
  text += '\n';
  text += "Machine: " + kernel.SystemName + ' ' + kernel.Machine + '\n';
  text += CpuVendor + ' ' + CpuBrand + '\n';
  text += "Kernel: " + kernel.Release + ", " + OsPrettyName() + ", libc: " + LibcVersion() + '\n';
  // The last line has no line feed after it.
  text += CurrentDesktop() + " @ " + SessionType();
  return text;
}

void ShowInformationBox(const std::string& text) {
  // The toolkit's own caption for an information box that is given none.
  platform::gui::Application::Instance().MessageBox(
      text, "Information", platform::gui::BoxKind::Information, platform::gui::BoxButtons::Ok);
}

void ShowHelpBox() {
  platform::gui::Application::Instance().SetTitle("Wenk KQVx Energy Logger");
  ShowInformationBox(HelpBoxText());
}

void ShowAboutBox() { ShowInformationBox(AboutText()); }

}  // namespace kqvx::shell

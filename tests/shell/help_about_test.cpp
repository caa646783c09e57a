/*
 * Checks the About text line by line against the version, build, compiler, machine and system
 * facts it combines. It also checks the help box text and the title the help box sets.
 * AboutTextTest unsets the desktop and session variables, so the last line reads " @ " unless a
 * test sets them; ScopedEnvironment puts them back afterwards. Carry from VersionFixture chooses
 * the version resource the text is built from, and nullptr means none.
 */
#include "shell/help_about.h"

#include <gnu/libc-version.h>
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "scoped_environment.h"
#include "shell/build_texts.h"
#include "shell/cpu_identity.h"
#include "shell/os_pretty_name.h"
#include "shell/settings.h"
#include "shell/version_info.h"
#include "shell/version_resource.h"
#include "version_fixture.h"

namespace kqvx::test {
namespace {

// Lines separated by line feeds: n feeds make n + 1 lines, empty ones included.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  // The piece after the last feed is always added, so "a\n" gives {"a", ""} and a trailing feed
  // shows up as an empty last line.
  lines.push_back(text.substr(start));
  return lines;
}

class AboutTextTest : public VersionFixture {
 protected:
  void SetUp() override {
    VersionFixture::SetUp();
    environment.Set("XDG_CURRENT_DESKTOP", std::nullopt);
    environment.Set("XDG_SESSION_TYPE", std::nullopt);
  }

  ScopedEnvironment environment;
};

TEST_F(AboutTextTest, SixteenLinesInOrder) {
  const std::vector<std::string> lines = Lines(shell::AboutText());
  utsname kernel{};
  ASSERT_EQ(uname(&kernel), 0);
  const std::vector<std::string> expected{
      shell::FileDescriptionText(),
      "",
      "Version:",
      std::string(KQVX_FILE_VERSION) + " Build " + shell::BuildDateText(),
      "Wenk Daltrex Service",
      shell::LegalCopyrightText(),
      "",  // no trademarks
      "Compiled:",
      shell::LclVersionText() + ", " + shell::CompilerText() + ", x86_64 - Linux",
      "Widget: gtk2, libc: " + shell::LibcBuildVersion(),
      " 64b x86_64 AMD64 x86-64 SSE64",
      "",
      std::string("Machine: Linux ") + kernel.machine,
      shell::CpuVendor + " " + shell::CpuBrand,
      std::string("Kernel: ") + kernel.release + ", " + shell::OsPrettyName() +
          ", libc: " + gnu_get_libc_version(),
      " @ ",
  };
  EXPECT_EQ(lines, expected);
  // CpuVendor is filled while the About text is built, so it is checked only after AboutText has
  // run.
  EXPECT_FALSE(shell::CpuVendor.empty());  // read by the About text itself
}

TEST_F(AboutTextTest, DesktopAndSessionOnTheLastLine) {
  environment.Set("XDG_CURRENT_DESKTOP", "GNOME");
  environment.Set("XDG_SESSION_TYPE", "wayland");
  EXPECT_EQ(Lines(shell::AboutText()).back(), "GNOME @ wayland");
}

TEST_F(AboutTextTest, ProgramWithoutVersionInformation) {
  Carry(nullptr);
  const std::vector<std::string> lines = Lines(shell::AboutText());
  // Without version data the text keeps its sixteen lines, and only the version fields fall back.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "N/A");
  EXPECT_EQ(lines[3], "Not available Build " + shell::BuildDateText());
  EXPECT_EQ(lines[4], "N/A");
  EXPECT_EQ(lines[5], "N/A");
  EXPECT_EQ(lines[6], "N/A");
  EXPECT_EQ(lines[15], " @ ");
}

// The description and its two line feeds are one text of at most 255 characters.
TEST_F(AboutTextTest, LongDescriptionCutWithItsLineFeeds) {
  const std::string description(254, 'd');
  const shell::TVersionEntry entries[] = {{"FileDescription", description}};
  const std::span<const shell::TVersionEntry> tables[] = {entries};
  const shell::TVersionResource resource{{1, 2, 3, 4}, tables};
  Carry(&resource);
  EXPECT_EQ(shell::AboutText().substr(0, 264), description + "\nVersion:\n");
}

TEST(HelpTextTest, IntroductionThenTheOptions) {
  shell::InitDefaults();
  EXPECT_EQ(shell::HelpBoxText(),
            "Run program and Connect to the instrument.\n"
            "For RS485 specify communication parameters on the command line. Tab \"Comm.\" "
            "provides general tool for sending Modbus commands to connected device.\n"
            "\n" +
                shell::HelpText);
  EXPECT_EQ(Lines(shell::HelpBoxText())[3], "Command line parameters:");
}

TEST(HelpTextTest, HelpBoxSetsTheApplicationTitle) {
  platform::gui::Application& app = platform::gui::Application::Instance();
  // The singleton is reset before and after, so no toolkit binding leaks into or out of this test.
  app.ResetForTest();
  app.BindToCurrentThread();  // no toolkit: the box returns at once
  app.SetTitle(" KQVx Modbus TCP communication logger ");
  shell::ShowHelpBox();
  EXPECT_EQ(app.Title(), "Wenk KQVx Energy Logger");
  app.ResetForTest();
}

}  // namespace
}  // namespace kqvx::test

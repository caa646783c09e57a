/*
 * Checks OsPrettyName against os-release and issue files written into a fresh temporary folder for
 * each test. Whenever os-release exists and can be opened, the name comes from its PRETTY_NAME
 * value and issue is ignored. Otherwise the name is the first line of issue with its backslash
 * escapes dropped and one blank added. Each case rewrites or removes both files before reading the
 * name.
 */
#include "shell/os_pretty_name.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace kqvx::test {
namespace {

namespace fs = std::filesystem;

// A folder of its own for the two files, removed after the test.
class OsPrettyNameTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "os_name_XXXXXX";
    // mkdtemp fills in the XXXXXX in place, hence the writable data(), and a failure stops the
    // test before any file is written.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }

  // remove_all also takes the links and directories that the tests create in the folder.
  void TearDown() override { fs::remove_all(folder_); }

  std::string OsRelease() const { return (folder_ / "os-release").string(); }
  std::string Issue() const { return (folder_ / "issue").string(); }

  // No content: the file is absent.
  static void Write(const std::string& path, const std::optional<std::string>& content) {
    // Removing first also clears a directory left at the path, so an absent content really leaves
    // nothing there.
    fs::remove_all(path);
    if (content) std::ofstream(path, std::ios::binary) << *content;
  }

  std::string Name() const { return shell::OsPrettyName(OsRelease(), Issue()); }

 private:
  fs::path folder_;
};

TEST_F(OsPrettyNameTest, FromTheWrittenFiles) {
  struct Case {
    std::string what;
    std::optional<std::string> osRelease;
    std::optional<std::string> issue;
    std::string name;
  };
  const std::optional<std::string> absent;
  const std::string issue = "Debian GNU/Linux 12 \\n \\l\n\nsecond line\n";
  const std::vector<Case> cases{
      {"quoted",
       "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
       issue, "Debian GNU/Linux 12 (bookworm)"},
      {"unquoted", "ID=alpine\nPRETTY_NAME=Alpine Linux v3.19\n", absent, "Alpine Linux v3.19"},
      {"single quotes", "PRETTY_NAME='Arch Linux'\n", absent, "Arch Linux"},
      {"commented line after the real one", "PRETTY_NAME=\"Debian\"\n#PRETTY_NAME=\"Old name\"\n",
       absent, "\"Old name"},
      {"small letters, CR LF", "pretty_name=\"Fedora Linux\"\r\nID=fedora\r\n", absent,
       "Fedora Linux"},
      {"CR alone, no line end at the end", "ID=mint\rPRETTY_NAME=\"Linux Mint\"\rVERSION=21",
       absent, "Linux Mint"},
      {"quoted empty", "PRETTY_NAME=\"\"\n", absent, ""},
      {"unquoted empty", "PRETTY_NAME=\n", absent, ""},
      {"escapes and blanks kept otherwise", "PRETTY_NAME=\" A\\nB\\lC \"\n", absent, " ABC "},
      {"without the name the issue file is not read", "ID=debian\n", issue, ""},
      {"empty", "", issue, ""},
      {"issue: the name and three blanks", absent, issue, "Debian GNU/Linux 12   "},
      {"issue with CR LF", absent, "Ubuntu 24.04 LTS \\n \\l\r\n", "Ubuntu 24.04 LTS   "},
      {"issue empty", absent, "", " "},
      {"neither file", absent, absent, " "},
  };
  // Both files are rewritten for every case, so nothing carries over from the case before.
  for (const Case& c : cases) {
    Write(OsRelease(), c.osRelease);
    Write(Issue(), c.issue);
    EXPECT_EQ(Name(), c.name) << c.what;
  }
}

// A link is followed to its target, and once the target is gone the dangling link counts as no
// os-release, so issue gives "Issue ".
TEST_F(OsPrettyNameTest, LinksCountByTheirTarget) {
  const std::string target = OsRelease() + ".target";
  Write(target, "PRETTY_NAME=\"Linked\"\n");
  Write(Issue(), "Issue\n");
  fs::create_symlink(target, OsRelease());
  EXPECT_EQ(Name(), "Linked");
  fs::remove(target);
  EXPECT_EQ(Name(), "Issue ");
}

// A directory in place of os-release gives "" without falling back to issue, while a directory in
// place of issue reads like no issue at all and gives " ".
TEST_F(OsPrettyNameTest, FilesThatCannotBeRead) {
  Write(Issue(), "Issue\n");
  fs::create_directory(OsRelease());
  EXPECT_EQ(Name(), "");
  Write(OsRelease(), std::nullopt);
  Write(Issue(), std::nullopt);
  fs::create_directory(Issue());
  EXPECT_EQ(Name(), " ");
}

}  // namespace
}  // namespace kqvx::test

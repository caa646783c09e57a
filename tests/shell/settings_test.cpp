/*
 * Checks the shell settings: the defaults InitDefaults writes into the global Settings, the
 * command line help text, and how the documents and data folders come from HOME, TEMP, TMP and
 * TMPDIR. HomeFolderTest saves those four variables and restores them after each test. It calls
 * ForgetHomeFolderForTest on both sides, because the documents folder is kept once determined. The
 * last test replaces the data folder from another thread while reading it.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kqvx::test {
namespace {

// Every field away from its default, so that each one must be set.
void Scramble(shell::TSettings& s) {
  // Every value differs from its default, so any field that InitDefaults fails to set makes its
  // check below fail.
  s.DeviceAddress = 9;
  s.SavePeriodS = 99;
  s.WindowTitle = s.DeviceHost = s.TcpPort = s.SerialDevice = "?";
  s.BaudRate = s.DataBits = s.StopBitsCode = s.PollDelayMs = 99;
  s.Parity = 'E';
  s.RtuMode = true;
}

TEST(SettingsTest, DefaultsOfEveryField) {
  shell::TSettings& s = shell::Settings;
  Scramble(s);
  shell::InitDefaults();
  EXPECT_EQ(s.DeviceAddress, 1);
  EXPECT_EQ(s.SavePeriodS, 10);
  EXPECT_EQ(s.WindowTitle, "Wenk KQVx Energy Logger");
  EXPECT_EQ(s.DeviceHost, "192.168.1.100");
  EXPECT_EQ(s.TcpPort, "502");
  EXPECT_EQ(s.SerialDevice, "/dev/ttyUSB1");
  EXPECT_EQ(s.BaudRate, 9600);
  EXPECT_EQ(s.DataBits, 8);
  EXPECT_EQ(s.Parity, 'N');
  EXPECT_EQ(s.StopBitsCode, 0);
  EXPECT_FALSE(s.RtuMode);
  EXPECT_EQ(s.PollDelayMs, 850);
}

// Unlike a plain split on line feeds, getline drops a final empty line, so this counts 15 lines
// only because the text does not end with a feed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(SettingsTest, HelpTextShowsDashesOnly) {
  shell::InitDefaults();
  const std::string& text = shell::HelpText;
  EXPECT_EQ(text.size(), 621u);
  // No slash anywhere: every option is shown with dashes only.
  EXPECT_EQ(text.find('/'), std::string::npos);
  EXPECT_NE(text.back(), '\n');
  std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines.front(), "Command line parameters:");
  EXPECT_EQ(lines[1], " -a -addr : IP address of device");
  EXPECT_EQ(lines[3], " -r -rtu : use ModbuRTU - Serial mode (default is ModbusTCP)");
  EXPECT_EQ(lines.back(), " -n -nocomm : disable Communication tab");
}

// Sets the variables of the home folder for one test and puts them back after it.
class HomeFolderTest : public testing::Test {
 protected:
  // The order matches saved_ and each case's environment array, index by index.
  static constexpr std::array<const char*, 4> kNames{"HOME", "TEMP", "TMP", "TMPDIR"};

  void SetUp() override {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      const char* value = std::getenv(kNames[i]);
      // An unset variable leaves its slot empty, so TearDown unsets it again instead of writing a
      // value.
      if (value != nullptr) saved_[i] = value;
    }
    shell::ForgetHomeFolderForTest();
  }

  void TearDown() override {
    for (std::size_t i = 0; i < kNames.size(); ++i) Put(kNames[i], saved_[i]);
    shell::ForgetHomeFolderForTest();
  }

  // An empty value unsets the variable.
  static void Put(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  // HOME, TEMP, TMP, TMPDIR in that order.
  static void PutAll(const std::array<std::optional<std::string>, 4>& values) {
    for (std::size_t i = 0; i < kNames.size(); ++i) Put(kNames[i], values[i]);
  }

 private:
  std::array<std::optional<std::string>, 4> saved_;
};

TEST_F(HomeFolderTest, DocumentsAndFirstDataFolderFromTheEnvironment) {
  struct Case {
    std::array<std::optional<std::string>, 4> environment;
    std::string documents;
    std::string data;
  };
  const std::nullopt_t unset = std::nullopt;
  // The first non-empty value of HOME, TEMP, TMP and TMPDIR wins, in that order, and an empty
  // value counts as unset. With none of them, /tmp is used. A trailing slash or backslash is not
  // doubled, and the data folder is the documents folder plus "Wenk Daltrex Service/KQVx/".
  const std::vector<Case> cases{
      {{"/home/ann", "/t1", "/t2", "/t3"},
       "/home/ann/Documents/",
       "/home/ann/Documents/Wenk Daltrex Service/KQVx/"},
      {{"/home/ann/", unset, unset, unset},
       "/home/ann/Documents/",
       "/home/ann/Documents/Wenk Daltrex Service/KQVx/"},
      {{"C:\\Users\\ann\\", unset, unset, unset},
       "C:\\Users\\ann\\Documents/",
       "C:\\Users\\ann\\Documents/Wenk Daltrex Service/KQVx/"},
      {{"", "/var/tmp", "/t2", "/t3"},
       "/var/tmp/Documents/",
       "/var/tmp/Documents/Wenk Daltrex Service/KQVx/"},
      {{unset, "", "/t2/", "/t3"}, "/t2/Documents/", "/t2/Documents/Wenk Daltrex Service/KQVx/"},
      {{unset, unset, "", "/t3"}, "/t3/Documents/", "/t3/Documents/Wenk Daltrex Service/KQVx/"},
      {{unset, unset, unset, unset},
       "/tmp/Documents/",
       "/tmp/Documents/Wenk Daltrex Service/KQVx/"},
      {{"", "", "", ""}, "/tmp/Documents/", "/tmp/Documents/Wenk Daltrex Service/KQVx/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.documents);
    PutAll(c.environment);
    // Needed for each case, because otherwise the folder from the first case would be kept.
    shell::ForgetHomeFolderForTest();
    EXPECT_EQ(shell::DocumentsFolder(), c.documents);
    // InitDefaults runs before DataFolder is read, so the data folder follows the documents folder
    // just determined.
    shell::InitDefaults();
    EXPECT_EQ(shell::DataFolder(), c.data);
  }
}

TEST_F(HomeFolderTest, KeptOnceDetermined) {
  PutAll({"/home/ann", std::nullopt, std::nullopt, std::nullopt});
  ASSERT_EQ(shell::DocumentsFolder(), "/home/ann/Documents/");
  // Changing HOME after the first read must not change the folder that was already determined.
  Put("HOME", "/home/bob");
  EXPECT_EQ(shell::DocumentsFolder(), "/home/ann/Documents/");
}

// Run under ThreadSanitizer too: a reader sees the whole old or the whole new text.
TEST(DataFolderTest, ReadersNeverSeeAHalfReplacedText) {
  // A long text and a short one, so a read that mixed the two would match neither.
  const std::string first(200, 'a');
  const std::string second = "/short/";
  shell::SetDataFolder(first);
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) shell::SetDataFolder(i % 2 == 0 ? second : first);
  });
  for (int i = 0; i < 2000; ++i) {
    std::string seen = shell::DataFolder();
    // Stops at the first mixed read and prints what was seen.
    ASSERT_TRUE(seen == first || seen == second) << seen;
  }
  writer.join();
}

}  // namespace
}  // namespace kqvx::test

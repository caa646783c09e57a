/*
 * Tests the lookup of version strings through VersionFixture, which swaps in a built-in resource
 * of two string tables and a four-part file version, or none. Keys match in any letter case, a
 * later non-blank value replaces an earlier one, and values are capped at 255 bytes without
 * splitting a UTF-8 character. The last tests read the program's own resource and the build texts,
 * so they expect an x86_64 Linux build with gtk2.
 */
#include "shell/version_info.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "shell/build_texts.h"
#include "shell/version_resource.h"
#include "version_fixture.h"

namespace kqvx::test {
namespace {

using shell::TVersionEntry;

// Longer than the 255-byte cap, so it comes back cut to 255 characters.
const std::string kLongAscii(300, 'a');
// A two-byte character across the limit: cut before it.
const std::string kLongUtf8 = std::string(254, 'b') + "\xC3\xA9" + "tail";

// An empty value here reads back as empty, yet it is left out of the list of strings.
const TVersionEntry kFirstTable[] = {
    {"CompanyName", "Wenk Daltrex Service"},
    {"FileDescription", "  padded\t"},
    {"LegalTrademarks", ""},
    {"Comments", "first"},
    {"ProductName", "Old"},
    {"LongAscii", kLongAscii},
    {"LongUtf8", kLongUtf8},
};
const TVersionEntry kSecondTable[] = {
    {"comments", " \t\r\n"},            // blank: the first table's value stays
    {"PRODUCTNAME", "New"},             // the last non-blank value wins
    {"InternalName", {"\0\x01  ", 4}},  // zero bytes and control characters are blank
};
const std::span<const TVersionEntry> kTables[] = {kFirstTable, kSecondTable};
// File version 65535.0.0.12, with the two tables in lookup order.
const shell::TVersionResource kResource{{65535, 0, 0, 12}, kTables};

using VersionInfoTest = VersionFixture;

TEST_F(VersionInfoTest, ValuesByKeyInAnyLetterCase) {
  struct Case {
    std::string key;
    std::string value;
  };
  const std::vector<Case> cases{
      {"CompanyName", "Wenk Daltrex Service"},
      {"companyname", "Wenk Daltrex Service"},
      {"COMPANYNAME", "Wenk Daltrex Service"},
      {"FileDescription", "  padded\t"},
      {"LegalTrademarks", ""},
      {"Comments", "first"},
      {"ProductName", "New"},
      {"InternalName", ""},
      {"Missing", ""},
      {"LongAscii", std::string(255, 'a')},
      {"LongUtf8", std::string(254, 'b')},
  };
  // Values keep their own blanks ('  padded\t' is not trimmed); only a blank value from a later
  // table is passed over.
  Carry(&kResource);
  for (const Case& c : cases) {
    EXPECT_EQ(shell::VersionValue(c.key), c.value) << c.key;
  }
  EXPECT_EQ(shell::CompanyNameText(), "Wenk Daltrex Service");
  EXPECT_EQ(shell::FileDescriptionText(), "  padded\t");
  EXPECT_EQ(shell::LegalTrademarksText(), "");
  EXPECT_EQ(shell::LegalCopyrightText(), "");
}

TEST_F(VersionInfoTest, StringsIntoAListOfTheNonBlankKeys) {
  Carry(&kResource);
  // The stale entry shows that the list is replaced, not appended to; keys keep the spelling of
  // the table where they first appear, so 'Comments' and 'ProductName' rather than the later
  // spellings.
  shell::TVersionStrings list{{"Stale", "x"}};
  ASSERT_TRUE(shell::VersionStringsInto(list));
  std::vector<std::string> keys;
  for (const auto& entry : list) keys.push_back(entry.first);
  EXPECT_THAT(keys, testing::UnorderedElementsAre("CompanyName", "FileDescription", "Comments",
                                                  "ProductName", "LongAscii", "LongUtf8"));
}

TEST_F(VersionInfoTest, FileVersionAsFourDecimalNumbers) {
  Carry(&kResource);
  EXPECT_EQ(shell::FileVersionText(), "65535.0.0.12");
  EXPECT_EQ(shell::VersionQuadText(1, 2, 3, 4), "1.2.3.4");
  EXPECT_EQ(shell::VersionQuadText(65535, 65535, 65535, 65535), "65535.65535.65535.65535");
  EXPECT_EQ(shell::VersionQuadText(0, 0, 0, 0), "0.0.0.0");
}

// Without a resource the version reads 'Not available' and the other texts 'N/A', unlike the empty
// text a present resource gives for an empty value, and the list is emptied.
TEST_F(VersionInfoTest, WithoutVersionInformation) {
  Carry(nullptr);
  EXPECT_EQ(shell::FileVersionText(), "Not available");
  EXPECT_EQ(shell::FileDescriptionText(), "N/A");
  EXPECT_EQ(shell::CompanyNameText(), "N/A");
  EXPECT_EQ(shell::LegalCopyrightText(), "N/A");
  EXPECT_EQ(shell::LegalTrademarksText(), "N/A");
  shell::TVersionStrings list{{"Stale", "x"}};
  EXPECT_FALSE(shell::VersionStringsInto(list));
  EXPECT_TRUE(list.empty());
}

// reads counts calls to the loader: none until the first request and one for any number after it;
// ForgetVersionInfoForTest lets each resource load afresh.
TEST_F(VersionInfoTest, LoadedOnceAtTheFirstRequest) {
  const std::array<const shell::TVersionResource*, 2> resources{&kResource, nullptr};
  for (const shell::TVersionResource* resource : resources) {
    shell::ForgetVersionInfoForTest();
    reads = 0;
    Carry(resource);
    EXPECT_EQ(reads, 0);
    shell::FileVersionText();
    shell::CompanyNameText();
    shell::LegalTrademarksText();
    shell::FileVersionText();
    EXPECT_EQ(reads, 1);  // also after a load that found nothing
  }
}

// The version information that the build placed into this program.
TEST_F(VersionInfoTest, TheProgramsOwn) {
  // No Carry here, so the resource built into the test program is read and compared with the
  // build's macros.
  EXPECT_EQ(shell::FileVersionText(), KQVX_FILE_VERSION);
  EXPECT_EQ(shell::CompanyNameText(), "Wenk Daltrex Service");
  EXPECT_EQ(shell::LegalTrademarksText(), "");
  EXPECT_FALSE(shell::FileDescriptionText().empty());
  EXPECT_THAT(shell::LegalCopyrightText(), testing::HasSubstr("Wenk Daltrex Service"));
  EXPECT_EQ(shell::VersionValue("productversion"), KQVX_PROJECT_VERSION);
}

TEST(BuildTextsTest, OfThisBuild) {
  using testing::MatchesRegex;
  EXPECT_THAT(shell::BuildDateText(),
              MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} at [0-9]{2}:[0-9]{2}:[0-9]{2}"));
  EXPECT_EQ(shell::TargetText(), "x86_64 - Linux");
  EXPECT_EQ(shell::WidgetSetText(), "gtk2");
  EXPECT_EQ(shell::CpuDefinesText(), " 64b x86_64 AMD64 x86-64 SSE64");
  EXPECT_THAT(shell::LibcBuildVersion(), MatchesRegex("[0-9]+\\.[0-9]+"));
  EXPECT_THAT(shell::CompilerText(), MatchesRegex(".+ [0-9]+\\.[0-9.]+"));
  EXPECT_THAT(shell::LclVersionText(), testing::HasSubstr(" on GTK 2."));
}

}  // namespace
}  // namespace kqvx::test

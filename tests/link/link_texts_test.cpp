// The texts the polling threads make of the host, the serial line and the MAC
// addresses.

#include <gtest/gtest.h>

#include <string>

#include "link/instrument_folder.h"
#include "link/mac_text.h"
#include "link/serial_line_text.h"

namespace kqvx::test {
namespace {

struct FolderCase {
  std::string host;
  std::string folder;
};

TEST(HostFolderName, StaysOneFolderUnderTheTypeFolder) {
  for (const auto& [host, folder] : {
           FolderCase{"127.0.0.1", "127.0.0.1"},
           FolderCase{"kqv3.plant.example", "kqv3.plant.example"},
           FolderCase{"fe80::1", "fe80::1"},
           FolderCase{"...", "..."},
           FolderCase{"", "_"},
           FolderCase{".", "_"},
           FolderCase{"..", "__"},
           FolderCase{"/", "_"},
           FolderCase{"../..", ".._.."},
           FolderCase{"/etc/cron.d", "_etc_cron.d"},
           FolderCase{"a/../../b", "a_.._.._b"},
       }) {
    EXPECT_EQ(link::HostFolderName(host), folder) << '"' << host << '"';
  }
}

struct StopBitsCase {
  int code;
  std::string text;
};

TEST(SerialLineText, StopBitsOfEveryCode) {
  for (const auto& [code, text] :
       {StopBitsCase{0, "1"}, StopBitsCase{1, "1.5"}, StopBitsCase{2, "2"}, StopBitsCase{3, "3"},
        StopBitsCase{-1, "-1"}}) {
    EXPECT_EQ(link::StopBitsText(code), text) << code;
  }
}

TEST(SerialLineText, ConnectionLineJoinsTheFormatWithoutBlanks) {
  EXPECT_EQ(link::SerialConnectionLine({"/dev/ttyUSB0", 19200, 8, 'E', 1, 3}),
            "Connected... /dev/ttyUSB0 19200 8E1.5 Dev 3");
  EXPECT_EQ(link::SerialConnectionLine({"/dev/ttyUSB1", 9600, 8, 'N', 0, 1}),
            "Connected... /dev/ttyUSB1 9600 8N1 Dev 1");
}

TEST(MacText, HexadecimalAndDecimal) {
  const link::TMacAddress mac{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  EXPECT_EQ(link::MacHexText(mac), "00:1A:2B:3C:4D:5E");
  EXPECT_EQ(link::MacText(mac), "00:1A:2B:3C:4D:5E  (000-026-043-060-077-094)");
  EXPECT_EQ(link::MacText({0xFF, 0xFF, 0, 0, 0, 0xA0}),
            "FF:FF:00:00:00:A0  (255-255-000-000-000-160)");
}

}  // namespace
}  // namespace kqvx::test

// What a module's name tells, the page items' captions, and the module pages'
// texts from the blocks as received over TCP and over RTU.

#include "window/module_texts.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "link/instrument_info.h"
#include "link/reply_buffer.h"
#include "window/clock_text.h"
#include "window/module_names.h"

namespace kqvx::window {
namespace {

using link::TReplyBuffer;

// Data bytes from `first` on, framed as over RTU or TCP.
void PutBytes(TReplyBuffer& buffer, bool rtu, int first, std::initializer_list<std::uint8_t> bytes) {
  // Data byte k goes to link::DataPos(k, rtu), so the same data bytes land at whatever position
  // each framing gives them.
  int k = first;
  for (const std::uint8_t byte : bytes) {
    buffer.At(link::DataPos(k++, rtu)) = byte;
  }
}

// A fresh buffer holding `bytes` as data bytes from `first` on.
TReplyBuffer Reply(bool rtu, int first, std::initializer_list<std::uint8_t> bytes) {
  TReplyBuffer buffer;
  PutBytes(buffer, rtu, first, bytes);
  return buffer;
}

TEST(ModuleNames, KindsByCaseSensitiveParts) {
  struct Case {
    const char* name;
    bool temperature;
    bool clock;
    bool network;
  };
  // Matching is case-sensitive, so "qj4.20" is no kind. "QJ1 Clock" lacks the clock mark, "QJ14.1"
  // is neither kind, and one name can be two kinds at once.
  const Case cases[] = {
      {"QJ4.20 Temp", true, false, false},   {"QJ1.10 Clock", false, true, false},
      {"QJ12.30 Net", false, false, true},   {"qj4.20", false, false, false},
      {"QJ1 Clock", false, false, false},    {"QJ14.1", false, false, false},
      {"QJ4 and QJ1.", true, true, false},   {"", false, false, false},
      {"Internal", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsTemperatureModule(c.name), c.temperature) << c.name;
    EXPECT_EQ(IsClockModule(c.name), c.clock) << c.name;
    EXPECT_EQ(IsNetworkModule(c.name), c.network) << c.name;
  }
}

TEST(ModuleNames, CaptionsKeepTheInstrumentsTextLiteral) {
  // The main unit's caption gets a leading '&', and every '&' in the name is doubled; '_' stays as
  // it is.
  EXPECT_EQ(MainUnitCaption("KQV3-400 Main"), "&KQV3-400 Main");
  EXPECT_EQ(MainUnitCaption(""), "&");
  EXPECT_EQ(MainUnitCaption("R&D_1"), "&R&&D_1");
  EXPECT_EQ(ModuleItemCaption("Internal", 1), "Internal\u00B7&1");
  EXPECT_EQ(ModuleItemCaption("QJ12.30 Net", 4), "QJ12.30 Net\u00B7&4");
  EXPECT_EQ(ModuleItemCaption("", 2), "");
  // Each '&' is doubled even when already doubled, so "A&&B" ends up with four. An empty name
  // gives an empty caption with no slot number.
  EXPECT_EQ(ModuleItemCaption("A&&B", 3), "A&&&&B\u00B7&3");
}

class FramedTexts : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter is the framing: true for RTU, false for TCP. Every test below runs once for
  // each.
  bool Rtu() const { return GetParam(); }
};

TEST_P(FramedTexts, InternalModule) {
  // Utilisation 42.5 %, clock, inputs, relays, pulse counters 0 and 12345.
  TReplyBuffer block = Reply(Rtu(), 0, {0x42, 0x2A, 0x00, 0x00, 26, 12, 3, 7, 5, 9});
  // Data byte 13 holds the input states. Bytes 16 to 19 and 20 to 23 hold the two pulse counters,
  // big-endian: 0x30 * 256 + 0x39 = 12345.
  PutBytes(block, Rtu(), 13, {2, 0, 3, 0, 0, 0, 0, 0x00, 0x00, 0x30, 0x39});
  link::TInstrumentInfo info;
  info.FirmwareText = "KQV1-230.V1.23 B045";
  info.MacText = "00:1A:2B:3C:4D:5E  (000-026-043-060-077-094)";
  const TInternalModule module = ReadInternalModule(block, Rtu(), info);
  // Data byte 13 = 2 sets only the second bit, so DI 1 is off and DI 2 is ON; the next test's
  // value of 1 gives the reverse.
  EXPECT_EQ(module.DI1, 0);
  EXPECT_EQ(module.DI2, 12345);
  EXPECT_EQ(module.Text,
            "Main unit:   KQV1-230.V1.23 B045\n\n"
            "Time & Date: 07:05:09   03.12.2026\n\n"
            "DI 1 state:  off        Pulses DI 1:          0\n"
            "DI 2 state:  ON         Pulses DI 2:      12345\n\n"
            "Utilization: 42.5 %\n\n"
            "MAC Address 00:1A:2B:3C:4D:5E  (000-026-043-060-077-094)\n\n");
}

TEST_P(FramedTexts, InternalModuleWithEmptyTextsAndNegativeCounters) {
  TReplyBuffer block = Reply(Rtu(), 0, {0x7F, 0xC0, 0x00, 0x00, 0, 0, 0, 0, 0, 0});  // NaN
  PutBytes(block, Rtu(), 13, {1});
  // As signed 32-bit counts, 0xFFFFFFFF is -1 and 0x80000000 is INT32_MIN; both are printed in
  // full.
  PutBytes(block, Rtu(), 16, {0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00});
  const TInternalModule module = ReadInternalModule(block, Rtu(), {});
  EXPECT_EQ(module.DI1, -1);
  EXPECT_EQ(module.DI2, INT32_MIN);
  // An empty info leaves the firmware and MAC texts empty. All-zero clock bytes give the year
  // 2000, because the year byte is added to 2000 (26 gives 2026 in the test above).
  EXPECT_EQ(module.Text,
            "Main unit:   \n\n"
            "Time & Date: 00:00:00   00.00.2000\n\n"
            "DI 1 state:  ON         Pulses DI 1:         -1\n"
            "DI 2 state:  off        Pulses DI 2: -2147483648\n\n"
            "Utilization: -0.0 %\n\n"
            "MAC Address \n\n");
}

TEST_P(FramedTexts, TemperaturesOfASlotAsTheyCome) {
  // Each slot n reads two big-endian 16-bit values from data byte 52 + 4 * (n - 1). Slot 3 gives
  // 0x0100 = 256, slot 4 gives 0x1234 = 4660, and 0xFFFF prints unsigned as 65535.
  const TReplyBuffer block = Reply(Rtu(), 52, {0, 20, 0, 21, 0x00, 0x17, 0xFF, 0xFF, 1, 0, 0, 0,
                                               0, 0, 0x12, 0x34});
  EXPECT_EQ(TemperatureText(block, Rtu(), 1), "20 \u00B0C\n21 \u00B0C");
  EXPECT_EQ(TemperatureText(block, Rtu(), 2), "23 \u00B0C\n65535 \u00B0C");
  EXPECT_EQ(TemperatureText(block, Rtu(), 3), "256 \u00B0C\n0 \u00B0C");
  EXPECT_EQ(TemperatureText(block, Rtu(), 4), "0 \u00B0C\n4660 \u00B0C");
}

TEST_P(FramedTexts, ClockAndStatus) {
  const TReplyBuffer block = Reply(Rtu(), 0, {26, 3, 5, 14, 3, 9, 2, 1, 0, 255, 128});
  // The last four data bytes are printed as 8-bit binary groups, and weekday byte 2 names Tuesday.
  EXPECT_EQ(ClockText(block, Rtu()),
            "14:03:09\nTuesday 5. March 2026 \n\n00000001 00000000 11111111 10000000");
}

TEST_P(FramedTexts, ClockNamesAndTheirBounds) {
  struct Case {
    std::uint8_t weekday;
    std::uint8_t month;
    const char* line;
  };
  // The case bytes give the order: year, month, day, hour, minute, second, weekday. Hour, minute,
  // second and day print unchecked (25:61:99, 31. February). A weekday past 6 or a month outside 1
  // to 12 prints "---", and weekday 0 is Sunday.
  const Case cases[] = {
      {0, 1, "Sunday 31. January 2099 "},   {6, 12, "Saturday 31. December 2099 "},
      {5, 2, "Friday 31. February 2099 "},  {7, 0, "--- 31. --- 2099 "},
      {255, 13, "--- 31. --- 2099 "},
  };
  for (const Case& c : cases) {
    const TReplyBuffer block = Reply(Rtu(), 0, {99, c.month, 31, 25, 61, 99, c.weekday});
    EXPECT_EQ(ClockText(block, Rtu()),
              std::string("25:61:99\n") + c.line + "\n\n00000000 00000000 00000000 00000000")
        << int{c.weekday} << " " << int{c.month};
  }
}

// Names the two instances Tcp and Rtu after their framing.
INSTANTIATE_TEST_SUITE_P(TcpAndRtu, FramedTexts, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Rtu" : "Tcp"; });

TEST(ModuleTexts, NetworkTextHasABlankLineBeforeTheFirmware) {
  link::TInstrumentInfo info;
  info.NetIp = "192.168.1.50";
  info.NetPort = 502;
  info.NetRemoteIp = "192.168.1.10";
  info.NetSubnet = "255.255.255.0";
  info.NetGateway = "192.168.1.1";
  info.NetMac = "70:B3:D5:0A:1B:2C";
  info.NetSsid = "KQV-Plant-3";
  info.NetFirmware = "NM 1.07";
  EXPECT_EQ(NetworkText(info),
            "IP Address:  192.168.1.50:502\n"
            "Remote IP:   192.168.1.10\n"
            "Subnet:      255.255.255.0\n"
            "Gateway:     192.168.1.1\n"
            "MAC Address: 70:B3:D5:0A:1B:2C\n"
            "SSID:        KQV-Plant-3\n"
            "\n"
            "Firmware:    NM 1.07");
  // With an empty info every field is empty, and the port prints as 0 after the colon.
  EXPECT_EQ(NetworkText({}),
            "IP Address:  :0\nRemote IP:   \nSubnet:      \nGateway:     \nMAC Address: \n"
            "SSID:        \n\nFirmware:    ");
}

}  // namespace
}  // namespace kqvx::window

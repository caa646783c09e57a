/*
 * Builds the texts of the module pages from reply buffers and the instrument info, with no state
 * of its own. ReadInternalModule reads single data bytes, two 32-bit pulse counters and a float,
 * each at a data index that DataPos turns into a buffer position for the rtu framing, and joins
 * them into one multi-line text. TemperatureText reads two words at a per-slot offset. NetworkText
 * only joins the network strings of the info.
 */
#include "window/module_texts.h"

#include <cstdio>

#include "link/reply_readers.h"
#include "window/clock_text.h"

namespace kqvx::window {
namespace {

using link::DataPos;
using link::TReplyBuffer;

// Data bytes of the internal block.
constexpr int kUtilisation = 0;
// One byte each. The year byte is added to InstrumentYearBase before printing.
constexpr int kYear = 4;
constexpr int kMonth = 5;
constexpr int kDay = 6;
constexpr int kHour = 7;
constexpr int kMinute = 8;
constexpr int kSecond = 9;
// Bit 0 is the state of input 1, bit 1 that of input 2.
constexpr int kInputs = 13;
// Each counter takes four data bytes: 16 to 19 and 20 to 23.
constexpr int kPulses1 = 16;
constexpr int kPulses2 = 20;

// Data bytes of slot 1's temperatures in the module block; each slot 4 further.
constexpr int kFirstTemperature = 52;
// Slot 2 reads 56 and 58, slot 4 reads 64 and 66.
constexpr int kSecondTemperature = 54;
constexpr int kSlotStride = 4;

// %2.2d zero-pads to at least two digits, so 5 prints "05". A year of three or more digits prints
// in full, because the precision is only a minimum.
std::string DateText(int day, int month, int year) {
  char text[48];
  std::snprintf(text, sizeof text, "%2.2d.%2.2d.%2.2d", day, month, year);
  return text;
}

// %10d right-aligns in ten columns so the counts of both inputs line up. 16 bytes hold the widest
// int32, which is 11 characters with its sign, plus the terminator.
std::string PulseCountText(std::int32_t count) {
  char text[16];
  std::snprintf(text, sizeof text, "%10d", static_cast<int>(count));
  return text;
}

std::string UtilisationText(double percent) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", percent);
  return text;
}

// InputLine(1, true, 42) gives "DI 1 state:  ON         Pulses DI 1:         42". "ON " is padded
// to the width of "off" so the pulse column stays put.
std::string InputLine(int input, bool on, std::int32_t pulses) {
  const std::string number = std::to_string(input);
  return "DI " + number + " state:  " + (on ? "ON " : "off") + "        Pulses DI " + number +
         ": " + PulseCountText(pulses);
}

}  // namespace

TInternalModule ReadInternalModule(const TReplyBuffer& block, bool rtu,
                                   const link::TInstrumentInfo& info) {
  // Every single-byte field goes through this lambda, so a change of framing only changes DataPos.
  const auto byte = [&](int k) { return block.At(DataPos(k, rtu)); };
  TInternalModule module;
  // The counters are read first so the text shows the same values the caller gets in DI1 and DI2.
  module.DI1 = link::ReadInt32BE(block, DataPos(kPulses1, rtu));
  module.DI2 = link::ReadInt32BE(block, DataPos(kPulses2, rtu));
  std::string& text = module.Text;
  text = "Main unit:   " + info.FirmwareText + "\n\n";
  text += "Time & Date: " + TimeOfDayText(byte(kHour), byte(kMinute), byte(kSecond)) + "   " +
          DateText(byte(kDay), byte(kMonth), InstrumentYearBase + byte(kYear)) + "\n\n";
  text += InputLine(1, (byte(kInputs) & 1) != 0, module.DI1) + "\n";
  text += InputLine(2, (byte(kInputs) & 2) != 0, module.DI2) + "\n\n";
  // The float at data index 0 is printed with one decimal, e.g. 12.345 as "12.3 %".
  text += "Utilization: " +
          UtilisationText(link::ReadFloatBE(block, DataPos(kUtilisation, rtu))) + " %\n\n";
  text += "MAC Address " + info.MacText + "\n\n";
  return module;
}

std::string TemperatureText(const TReplyBuffer& moduleBlock, bool rtu, int slot) {
  // Slot 3 gives offset 8, so its temperatures come from data indexes 60 and 62.
  const int offset = kSlotStride * (slot - 1);
  const auto temperature = [&](int k) {
    return std::to_string(link::ReadWordBE(moduleBlock, DataPos(k + offset, rtu)));
  };
  return temperature(kFirstTemperature) + " \u00B0C\n" + temperature(kSecondTemperature) +
         " \u00B0C";
}

// The port is numeric and is converted. An empty line separates the Firmware line from the rest.
std::string NetworkText(const link::TInstrumentInfo& info) {
  return "IP Address:  " + info.NetIp + ":" + std::to_string(info.NetPort) +
         "\nRemote IP:   " + info.NetRemoteIp + "\nSubnet:      " + info.NetSubnet +
         "\nGateway:     " + info.NetGateway + "\nMAC Address: " + info.NetMac +
         "\nSSID:        " + info.NetSsid + "\n" + "\nFirmware:    " + info.NetFirmware;
}

}  // namespace kqvx::window

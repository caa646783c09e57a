/*
 * Defines the program-wide settings, start time and help text, and gives them their defaults.
 * InitDefaults sets the data folder below the vendor folder, then every setting, then the option
 * list written with '-' marks.
 */
#include "shell/settings.h"

#include <algorithm>

namespace kqvx::shell {

// SetDefaultSettings overwrites these field initializers and also fills the four texts that have
// no initializer.
TSettings Settings;
platform::DateTime StartTime;
std::string HelpText;

namespace {

// Kept with "/" marks so the source reads like the usual option list; they are
// shown as "-", the option mark the command line understands.
constexpr const char* kStoredHelpText =
    "Command line parameters:\n"
    " /a /addr : IP address of device\n"
    " /p /port : port of device (Serial or TCP port no.)\n"
    " /r /rtu : use ModbuRTU - Serial mode (default is ModbusTCP)\n"
    " /d /dev : Modbus Device ID (1)\n"
    " /b /baud : Serial port speed (9600)\n"
    " /f /datab : Data bits (8)\n"
    " /g /stopb : Stop bits (1)\n"
    " /k /pari : Parity (N)\n"
    " /w /wait : Communication repeat delay (TCP 850, Serial 600 ms)\n"
    " /t /title : Application window title\n"
    " /s /saveperiod : pause in seconds between saving of measured values (-1 : disable saving)\n"
    " /c /conn : connect to device on startup\n"
    " /m /min : minimize on startup\n"
    " /n /nocomm : disable Communication tab";

std::string ShownHelpText() {
  std::string text = kStoredHelpText;
  // Every '/' in the stored list is an option mark, so replacing them all leaves the descriptions
  // intact.
  std::replace(text.begin(), text.end(), '/', '-');
  return text;
}

}  // namespace

std::string VendorFolder() {
  std::string documents = DocumentsFolder();
  // Drops the final '/' of the documents folder, so the subfolder name, which starts with '/',
  // adds only one separator.
  documents.pop_back();
  return documents + "/Wenk Daltrex Service/";
}

void SetDefaultSettings(TSettings& settings) {
  settings.DeviceAddress = 1;
  settings.SavePeriodS = 10;
  settings.WindowTitle = "Wenk KQVx Energy Logger";
  settings.DeviceHost = "192.168.1.100";
  settings.TcpPort = "502";
  settings.SerialDevice = "/dev/ttyUSB1";
  settings.BaudRate = 9600;
  settings.DataBits = 8;
  settings.Parity = 'N';
  settings.StopBitsCode = 0;
  settings.RtuMode = false;
  // 850 ms is the TCP delay; ApplyRtuFlag turns exactly this value into 600.
  settings.PollDelayMs = 850;
}

void InitDefaults() {
  SetDataFolder(VendorFolder() + "KQVx/");
  SetDefaultSettings(Settings);
  HelpText = ShownHelpText();
}

}  // namespace kqvx::shell

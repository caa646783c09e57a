// The Comm tool: four pairs of a hexadecimal edit and a decimal spin edit that
// build one Modbus request, the Send button that hands it to the polling
// thread, and the online change of the device address.

#include <string>

#include "link/pending_command.h"
#include "shell/settings.h"
#include "window/hex_field.h"
#include "window/panelmon.h"

namespace kqvx::window {
namespace {

constexpr int kByteDigits = 2;
constexpr int kWordDigits = 4;

// A text that does not convert leaves both fields as they are. The spin edit
// clamps, and runs its own handler only when its value changes.
void HexEditToSpinEdit(const Edit& edit, SpinEdit& spin) {
  if (const auto value = HexFieldValue(edit.Text())) {
    spin.SetValue(*value);
  }
}

// The edit being typed in keeps its text as typed ("a" stays "a"); otherwise
// it shows the value. Its change handler then finds the same value, and the
// exchange ends there.
void SpinEditToHexEdit(const SpinEdit& spin, Edit& edit, int digits) {
  if (!edit.Focused()) {
    edit.SetText(HexFieldText(spin.Value(), digits));
  }
}

// The device address of the whole link, from the next request on.
void SetLinkDeviceAddress(std::uint8_t address, StatusBar& status, const std::string& text) {
  shell::Settings.DeviceAddress = address;
  status.SetSimpleText(text + std::to_string(address));
}

std::uint8_t ToolDeviceAddress(const SpinEdit& devSPE) {
  return static_cast<std::uint8_t>(devSPE.Value());
}

}  // namespace

void TWenkKQVx::DevHEDChange() { HexEditToSpinEdit(*DevHED, *devSPE); }

void TWenkKQVx::Edit4Change() { HexEditToSpinEdit(*Edit4, *funcSPE); }

void TWenkKQVx::Edit5Change() { HexEditToSpinEdit(*Edit5, *regSPE); }

void TWenkKQVx::Edit6Change() { HexEditToSpinEdit(*Edit6, *dataSPE); }

// While the online change is on, the tool's device address is the link's.
void TWenkKQVx::devSPEChange() {
  SpinEditToHexEdit(*devSPE, *DevHED, kByteDigits);
  if (changeDevAddrMN->Checked()) {
    SetLinkDeviceAddress(ToolDeviceAddress(*devSPE), *kqvxstb, " RTU device address: ");
  }
}

void TWenkKQVx::funcSPEChange() { SpinEditToHexEdit(*funcSPE, *Edit4, kByteDigits); }

void TWenkKQVx::regSPEChange() { SpinEditToHexEdit(*regSPE, *Edit5, kWordDigits); }

void TWenkKQVx::dataSPEChange() { SpinEditToHexEdit(*dataSPE, *Edit6, kWordDigits); }

void TWenkKQVx::DevHEDKeyPress(char& key) { FilterHexKey(key); }

void TWenkKQVx::Edit4KeyPress(char& key) { FilterHexKey(key); }

void TWenkKQVx::Edit5KeyPress(char& key) { FilterHexKey(key); }

void TWenkKQVx::Edit6KeyPress(char& key) { FilterHexKey(key); }

// The fields go as they are; the instrument answers what makes no sense.
void TWenkKQVx::sendcmdbClick() {
  link::PostCommand({link::ckDump, ToolDeviceAddress(*devSPE),
                     static_cast<std::uint8_t>(funcSPE->Value()),
                     static_cast<std::uint16_t>(regSPE->Value()),
                     static_cast<std::uint16_t>(dataSPE->Value())});
}

// The item has toggled its mark before this runs.
void TWenkKQVx::changeDevAddrMNClick() {
  if (changeDevAddrMN->Checked()) {
    SetLinkDeviceAddress(ToolDeviceAddress(*devSPE), *kqvxstb, " RTU device address Changed: ");
  } else {
    SetLinkDeviceAddress(SavedDeviceAddress, *kqvxstb, " RTU device address Restored: ");
  }
}

}  // namespace kqvx::window

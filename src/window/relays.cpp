// The relay menu: captions and next switch values from the reported relay
// states, and a click's Write Single Coil request for the polling thread.

#include <string>

#include "link/pending_command.h"
#include "shell/settings.h"
#include "window/panelmon.h"

namespace kqvx::window {
namespace {

constexpr std::uint8_t kWriteSingleCoil = 5;
constexpr int kCoilOn = 0xFF00;
constexpr int kCoilOff = 0;
constexpr std::uint16_t kDO1Coil = 0;
constexpr std::uint16_t kDO2Coil = 1;

// The item's caption and the value its next click writes: the opposite of the
// state reported. Returns the state's digit for the relay menu's caption.
char ShowRelay(MenuItem& item, bool on, const char* onCaption, const char* offCaption) {
  item.Tag = on ? kCoilOff : kCoilOn;
  item.SetCaption(on ? onCaption : offCaption);
  return on ? '1' : '0';
}

// The click changes no caption; the next poll reports the new state.
void RequestCoilWrite(std::uint16_t coil, const MenuItem& item) {
  link::PostCommand({link::ckSilent, shell::Settings.DeviceAddress.load(), kWriteSingleCoil, coil,
                     static_cast<std::uint16_t>(item.Tag)});
}

}  // namespace

void TWenkKQVx::ShowRelayState(std::int32_t bits) {
  std::string text = "&Relays ";
  text += ShowRelay(*DO1mni, (bits & 1) != 0, "DO&1 ON !", "do&1 off !");
  text += ShowRelay(*DO2mni, (bits & 2) != 0, "DO&2 ON !", "do&2 off !");
  if (RelayMni->Caption() != text) {
    RelayMni->SetCaption(text);
  }
}

void TWenkKQVx::DO1mniClick() { RequestCoilWrite(kDO1Coil, *DO1mni); }

void TWenkKQVx::DO2mniClick() { RequestCoilWrite(kDO2Coil, *DO2mni); }

}  // namespace kqvx::window

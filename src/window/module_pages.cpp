// The module pages: the page items named after the identified instrument,
// which module pages exist, and the pages' texts.

#include <array>

#include "link/instrument_info.h"
#include "link/shared_data.h"
#include "shell/settings.h"
#include "window/clock_text.h"
#include "window/module_names.h"
#include "window/module_texts.h"
#include "window/panelmon.h"

namespace kqvx::window {
namespace {

constexpr int kSlots = link::ModuleCount;

int SlotPage(int slot) { return piModule1 + slot - 1; }

using ModuleNames = std::array<std::string, link::ModuleCount>;

const std::string& SlotName(const ModuleNames& names, int slot) {
  return names[static_cast<std::size_t>(slot - 1)];
}

}  // namespace

Label& TWenkKQVx::ModuleLabel(int slot) const {
  const std::array<Label*, kSlots> labels = {M1Lab.get(), M2Lab.get(), M3Lab.get(), M4Lab.get()};
  return *labels.at(static_cast<std::size_t>(slot - 1));
}

// The captions show the names as they stood on entry, also those that a
// KQV1 or a link start then empties. Taking a tab from the page shown moves
// the page control on to a page that still has one.
void TWenkKQVx::ShowModuleTabs(std::int32_t kind) {
  const link::TInstrumentInfo info = link::InstrumentInfo();
  mu_mn->SetCaption(MainUnitCaption(info.MainUnitName));
  for (int slot = 1; slot <= kSlots; ++slot) {
    PageItem(SlotPage(slot))->SetCaption(ModuleItemCaption(SlotName(info.ModuleName, slot), slot));
  }
  unitsPC->SetTabVisible(SlotPage(1), kind >= link::ikKQV1);
  const bool kqv3 = kind == link::ikKQV3;
  for (int slot = 2; slot <= kSlots; ++slot) {
    unitsPC->SetTabVisible(SlotPage(slot), kqv3);
  }
  ModuleNames names;
  link::EditInstrumentInfo([&](link::TInstrumentInfo& shared) {
    if (!kqv3) {
      for (std::size_t i = 1; i < shared.ModuleName.size(); ++i) {
        shared.ModuleName[i].clear();
      }
    }
    names = shared.ModuleName;
  });
  for (int slot = 1; slot <= kSlots; ++slot) {
    const int page = SlotPage(slot);
    if (!SlotName(names, slot).empty()) {
      unitsPC->SetPageVisible(page, true);
      unitsPC->SetPageEnabled(page, true);
    } else {
      unitsPC->SetPageEnabled(page, false);
      unitsPC->SetPageVisible(page, false);
    }
  }
}

// Slot 1 whatever the names say; the pulse counters go into the record that
// the next sample takes.
void TWenkKQVx::ShowInternalModule() {
  const TInternalModule module = ReadInternalModule(
      link::ModuleBlocks().ModuleBlock, shell::Settings.RtuMode, link::InstrumentInfo());
  link::SetPulseCounters(module.DI1, module.DI2);
  M1Lab->SetCaption(module.Text);
}

// Temperatures first, then the clock: a name with both marks ends with the
// clock text. A slot with neither keeps its text.
void TWenkKQVx::ShowIoModules() {
  const link::TModuleBlocks blocks = link::ModuleBlocks();
  const bool rtu = shell::Settings.RtuMode;
  const link::TInstrumentInfo info = link::InstrumentInfo();
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (IsTemperatureModule(SlotName(info.ModuleName, slot))) {
      ModuleLabel(slot).SetCaption(TemperatureText(blocks.ModuleBlock, rtu, slot));
    }
  }
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (IsClockModule(SlotName(info.ModuleName, slot))) {
      ModuleLabel(slot).SetCaption(ClockText(blocks.ClockBlock, rtu));
    }
  }
}

void TWenkKQVx::ShowNetworkModules() {
  const link::TInstrumentInfo info = link::InstrumentInfo();
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (IsNetworkModule(SlotName(info.ModuleName, slot))) {
      ModuleLabel(slot).SetCaption(NetworkText(info));
    }
  }
}

}  // namespace kqvx::window

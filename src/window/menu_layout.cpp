// The main menu: the Device menu, the page items between two dividers, the
// relay menu and the Help menu at the right end.

#include <gdk/gdkkeysyms.h>

#include "window/panelmon.h"

namespace kqvx::window {
namespace {

// The parent takes ownership through Add. The returned pointer refers to the item the parent now
// holds and stays valid only while KQVxMenu lives.
MenuItem* AddItem(MenuItem& parent, const char* name, const char* caption, const char* hint) {
  auto item = std::make_unique<MenuItem>(name, caption);
  item->SetHint(hint);
  return &parent.Add(std::move(item));
}

// Same as the submenu overload, but the item goes straight onto the menu bar.
MenuItem* AddItem(MainMenu& menu, const char* name, const char* caption, const char* hint) {
  auto item = std::make_unique<MenuItem>(name, caption);
  item->SetHint(hint);
  return &menu.Add(std::move(item));
}

// A submenu item whose caption is "-" and which has no hint. The pointer is dropped because
// nothing addresses it later.
void AddSeparator(MenuItem& parent, const char* name) { AddItem(parent, name, "-", ""); }

// A divider in the menu bar: a disabled "|".
MenuItem* AddDivider(MainMenu& menu, const char* name) {
  MenuItem* divider = AddItem(menu, name, "|", "");
  // Disabled, so the divider cannot be chosen like a page item.
  divider->SetEnabled(false);
  return divider;
}

}  // namespace

// Items are added in the order they appear on the bar and in each submenu. Handlers are wired only
// after every member pointer is set, and the menu is attached last, once complete.
void TWenkKQVx::CreateMenu() {
  KQVxMenu = std::make_unique<MainMenu>("KQVxMenu");
  MainMenu& menu = *KQVxMenu;

  file_mn = AddItem(menu, "file_mn", "&Device", "");
  ConnectMN = AddItem(*file_mn, "ConnectMN", "&Connect!", " connect to device ");
  DisconnectMN =
      AddItem(*file_mn, "DisconnectMN", "&Disconnect!", " disconnect from connected device ");
  AddSeparator(*file_mn, "MenuItem4");
  comm_mn = AddItem(*file_mn, "comm_mn", "Co&mmunication...", "Show communication dialog");
  changeDevAddrMN = AddItem(*file_mn, "changeDevAddrMN", "Change &Device Address online",
                            " change RTU device address to one used in Communication window  "
                            "while working online ");
  changeDevAddrMN->SetAutoCheck(true);
  AddSeparator(*file_mn, "N1");
  MenuItem1 = AddItem(*file_mn, "MenuItem1", "E&xit", "Close program");

  // MenuItem2 and MenuItem7 bracket the page items KQVx, Graph and the four QJ0 modules.
  MenuItem2 = AddDivider(menu, "MenuItem2");
  mu_mn = AddItem(menu, "mu_mn", "&KQVx", "Main unit");
  graph_mn = AddItem(menu, "graph_mn", "&Graph", "Graph of measured values");
  mod1_mn = AddItem(menu, "mod1_mn", "QJ0&1", "First module");
  mod2_mn = AddItem(menu, "mod2_mn", "QJ0&2", "Second module");
  mod3_mn = AddItem(menu, "mod3_mn", "QJ0&3", "Third module");
  mod4_mn = AddItem(menu, "mod4_mn", "QJ0&4", "Fourth module");
  MenuItem7 = AddDivider(menu, "MenuItem7");

  RelayMni = AddItem(menu, "RelayMni", "&Relay", "");
  DO1mni = AddItem(*RelayMni, "DO1mni", "&DO1", "Relay 1");
  DO2mni = AddItem(*RelayMni, "DO2mni", "D&O2", "Relay 2");

  prgmn = AddItem(menu, "prgmn", "&Help", "Help and tools");
  prgmn->SetRightJustified(true);
  aboutmni1 = AddItem(*prgmn, "aboutmni1", "About...", "");
  helpmni = AddItem(*prgmn, "helpmni", "Help...", "");
  // F1 also reaches helpmniClick through FormKeyUp, which checks key code 112 directly.
  helpmni->SetShortcut(GDK_KEY_F1);
  AddSeparator(*prgmn, "Separator1");
  // The placeholder hint is replaced each time Help is opened, when prgmnClick sets it to "Open: "
  // and the data folder.
  openfolderMN = AddItem(*prgmn, "openfolderMN", "Open Folder with Data", " dir ");
  AddSeparator(*prgmn, "MenuItem3");
  ForceExitMN = AddItem(*prgmn, "ForceExitMN", "&Force Exit ", "Terminate app immediately");
  // Hidden until prgmnClick finds Ctrl or Shift held as Help opens. Its handler ends the process
  // with std::_Exit(1), with no question asked.
  ForceExitMN->SetVisible(false);

  ConnectMN->OnClick = [this] { ConnectMNClick(); };
  DisconnectMN->OnClick = [this] { DisconnectMNClick(); };
  comm_mn->OnClick = [this] { comm_mnClick(); };
  MenuItem1->OnClick = [this] { MenuItem1Click(); };
  mu_mn->OnClick = [this] { mu_mnClick(); };
  graph_mn->OnClick = [this] { graph_mnClick(); };
  mod1_mn->OnClick = [this] { mod1_mnClick(); };
  mod2_mn->OnClick = [this] { mod2_mnClick(); };
  mod3_mn->OnClick = [this] { mod3_mnClick(); };
  mod4_mn->OnClick = [this] { mod4_mnClick(); };
  changeDevAddrMN->OnClick = [this] { changeDevAddrMNClick(); };
  DO1mni->OnClick = [this] { DO1mniClick(); };
  DO2mni->OnClick = [this] { DO2mniClick(); };
  // The Help handler runs when the menu itself is clicked, which lets it update ForceExitMN and
  // the folder hint before the items show.
  prgmn->OnClick = [this] { prgmnClick(); };
  aboutmni1->OnClick = [this] { aboutmniClick(); };
  helpmni->OnClick = [this] { helpmniClick(); };
  openfolderMN->OnClick = [this] { openfolderMNClick(); };
  ForceExitMN->OnClick = [this] { ForceExitMNClick(); };

  KQVxMenu->AttachTo(*this);
}

}  // namespace kqvx::window

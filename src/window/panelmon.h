#pragma once
// The main window: its components, as the layout names them, and the handlers
// of the window's life, its device events and its connection supervision.
// Every device event reaches it through WMDeviceEvent; its handle is
// FormHandle from creation until it closes.

#include <gtk/gtk.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "link/measurement_record.h"
#include "link/polling_thread.h"
#include "platform/gui/button.h"
#include "platform/gui/edit.h"
#include "platform/gui/form.h"
#include "platform/gui/image.h"
#include "platform/gui/label.h"
#include "platform/gui/memo.h"
#include "platform/gui/menu.h"
#include "platform/gui/message.h"
#include "platform/gui/page_control.h"
#include "platform/gui/spin_edit.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/timer.h"
#include "window/graph_mode.h"
#include "window/main_labels.h"

namespace kqvx::window {

using platform::gui::Button;
using platform::gui::Edit;
using platform::gui::Image;
using platform::gui::Label;
using platform::gui::MainMenu;
using platform::gui::Memo;
using platform::gui::MenuItem;
using platform::gui::PageControl;
using platform::gui::SpinEdit;
using platform::gui::StatusBar;
using platform::gui::Timer;

// The pages of unitsPC, by index.
enum TPageIndex : int {
  piMainUnit = 0,
  piGraph = 1,
  piModule1 = 2,
  piModule2 = 3,
  piModule3 = 4,
  piModule4 = 5,
  piComm = 6,
};

class TWenkKQVx : public platform::gui::Form {
 public:
  // Builds the layout and runs FormCreate; the window shows when the
  // application's loop starts.
  TWenkKQVx();
  ~TWenkKQVx() override;

  // The one entry of WM_DEVICEEVENT: the first parameter is the event code, the
  // second its argument. Codes the window does not know are ignored.
  void WMDeviceEvent(const platform::gui::Message& message);
  // Appends a time-stamped line to the communication log, keeping it bounded.
  void AddLog(const std::string& text);

  // Connection control and supervision.
  void ConnectMNClick();
  void DisconnectMNClick();
  void HandleCommError(std::int32_t kind, std::int32_t code);
  void restoretimerTimer();

  // Life cycle and menus.
  bool FormCloseQuery();
  void FormClose();
  void VlastnostiAplikacieQueryEndSession();
  void VlastnostiAplikacieEndSession();
  void MenuItem1Click();
  void prgmnClick();
  void openfolderMNClick();
  void ForceExitMNClick();
  void FormKeyUp(unsigned keyCode, unsigned shiftState);
  void helpmniClick();
  void aboutmniClick();

  // The main values and the graph.
  void RefreshMainUnit();
  void L_freqMouseEnter();
  void L_freqMouseLeave();
  void L_freqDblClick();
  void DrawGraph();
  void GrafIMMouseMove(int x, int y);
  void GrafIMMouseLeave();
  void L_a0AClick();
  void L_v0AClick();

  // Page items of the menu bar.
  void mu_mnClick();
  void graph_mnClick();
  void mod1_mnClick();
  void mod2_mnClick();
  void mod3_mnClick();
  void mod4_mnClick();
  void comm_mnClick();
  void unitsPCChange();

  // The module pages: the page items named after the instrument, and the
  // pages' texts from the module blocks and the network texts.
  void ShowModuleTabs(std::int32_t kind);
  void ShowInternalModule();
  void ShowIoModules();
  void ShowNetworkModules();

  // The relay menu: the reported states, and a click's switch command.
  void ShowRelayState(std::int32_t bits);
  void DO1mniClick();
  void DO2mniClick();

  // The Comm tool: each hexadecimal edit and its spin edit follow each other.
  void DevHEDChange();
  void Edit4Change();
  void Edit5Change();
  void Edit6Change();
  void devSPEChange();
  void funcSPEChange();
  void regSPEChange();
  void dataSPEChange();
  void DevHEDKeyPress(char& key);
  void Edit4KeyPress(char& key);
  void Edit5KeyPress(char& key);
  void Edit6KeyPress(char& key);
  void sendcmdbClick();
  void changeDevAddrMNClick();

  // The device address that the online address change returns to; taken from
  // the settings when the window is shown.
  std::uint8_t SavedDeviceAddress = 0;
  // The mouse column over the graph, -1 without a cursor.
  std::int32_t GraphMouseX = -1;
  std::int32_t CommErrorCount = 0;
  std::int32_t RestoreCountdown = 0;
  std::int32_t PreviousTabIndex = 0;
  // Monotonic ms at the end of the last refresh.
  std::int64_t LastRefreshTick = 0;
  // The graph's records, newest at index 0; all zero at start.
  std::unique_ptr<link::TRecordBuffer> History = std::make_unique<link::TRecordBuffer>();
  bool GraphBusy = false;
  std::string GraphCursorText;

  // The polling thread started last, per mode; they free themselves.
  std::shared_ptr<link::PollingThread> TcpThread;
  std::shared_ptr<link::PollingThread> SerialThread;

  // The components.
  std::unique_ptr<MainMenu> KQVxMenu;
  MenuItem* file_mn = nullptr;
  MenuItem* ConnectMN = nullptr;
  MenuItem* DisconnectMN = nullptr;
  MenuItem* comm_mn = nullptr;
  MenuItem* changeDevAddrMN = nullptr;
  MenuItem* MenuItem1 = nullptr;
  MenuItem* MenuItem2 = nullptr;
  MenuItem* mu_mn = nullptr;
  MenuItem* graph_mn = nullptr;
  MenuItem* mod1_mn = nullptr;
  MenuItem* mod2_mn = nullptr;
  MenuItem* mod3_mn = nullptr;
  MenuItem* mod4_mn = nullptr;
  MenuItem* MenuItem7 = nullptr;
  MenuItem* RelayMni = nullptr;
  MenuItem* DO1mni = nullptr;
  MenuItem* DO2mni = nullptr;
  MenuItem* prgmn = nullptr;
  MenuItem* aboutmni1 = nullptr;
  MenuItem* helpmni = nullptr;
  MenuItem* openfolderMN = nullptr;
  MenuItem* ForceExitMN = nullptr;

  std::unique_ptr<PageControl> unitsPC;

  std::unique_ptr<Label> Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8;
  std::unique_ptr<Label> L_v01, L_v02, L_v03, L_freq, L_v0A;
  std::unique_ptr<Label> L_v12, L_v23, L_v31, L_v0P;
  std::unique_ptr<Label> L_a01, L_a02, L_a03, L_a0N, L_a0A;
  std::unique_ptr<Label> L_p01, L_p02, L_p03, L_p0T;
  std::unique_ptr<Label> L_q01, L_q02, L_q03, L_q0T;
  std::unique_ptr<Label> L_s01, L_s02, L_s03, L_s0T;
  std::unique_ptr<Label> L_pf01, L_pf02, L_pf03, L_pf0T;
  std::unique_ptr<Label> L_IAE, L_EAE, L_IRE, L_ERE, L_AEN;
  // The 35 value labels above in the order a refresh writes them (MainLabels).
  std::array<Label*, MainLabelCount> MainValueLabels{};

  std::unique_ptr<Image> GrafIM;
  std::unique_ptr<Label> L_p0T_max, L_p0T_min, L_s0T_max, L_S0T_min, L_U0T_max, L_U0T_min;

  std::unique_ptr<Label> M1Lab, M2Lab, M3Lab, M4Lab;

  std::unique_ptr<Edit> adre, prte, DevHED, Edit4, Edit5, Edit6;
  std::unique_ptr<SpinEdit> devSPE, funcSPE, regSPE, dataSPE;
  std::unique_ptr<Label> cmdLB;
  std::unique_ptr<Button> sendcmdb;
  std::unique_ptr<Memo> Logm;

  std::unique_ptr<StatusBar> kqvxstb;
  std::unique_ptr<Timer> restoretimer;

 protected:
  void OnMessage(const platform::gui::Message& message) override;

 private:
  // The layout, part by part.
  void CreateMenu();
  void CreatePages();
  void CreateMainPage();
  void CreateGraphPage();
  void CreateModulePages();
  void CreateCommPage();
  void CreateStatusBar();
  void ApplyApplicationProperties();

  void FormCreate();
  void FormShow();

  // The value label of the main page named `name`.
  Label* ValueLabelNamed(std::string_view name) const;
  // Fills MainValueLabels once the labels exist.
  void ListMainValueLabels();
  void WireValueHandlers();
  void ClickMeanLabel(void (*click)(TGraphModeLabels&));
  void MeanLabelHover(Label& label, bool entered);

  void ShowConnectedState();
  void ShowDisconnectedState();
  void ShowNoCommState();
  // The page of `index` in front, when it is enabled.
  void ShowPageIfEnabled(int index);
  // The menu item of the page of `index`; null for the "Comm." page.
  MenuItem* PageItem(int index) const;
  // The label of module slot 1 to 4.
  Label& ModuleLabel(int slot) const;
  // The polling thread of the mode in use.
  std::shared_ptr<link::PollingThread>& ModeThread();
  // Starts a polling thread of the mode, unless one runs or a connect is under
  // way; true when it did.
  bool Connect();
  // Waits, while handling messages, until an earlier thread of the mode has
  // released its connection.
  void WaitForEndingThread();
  // Stops the restore countdown and starts the error count again from 0.
  void EndRestoreCountdown();
  void DeclareLinkLost();
  // The lost state: title and caption, the log line, the countdown from the start.
  void EnterLostState();
  // A restore attempt whose thread ended by itself leaves the link lost.
  void RestartFailedRestore();

  static void OnShowSignal(GtkWidget* widget, gpointer self);

  // The thread of the mode that was told to end and may still hold its connection.
  std::shared_ptr<link::PollingThread> endingThread_;
  // While Connect() waits for the ending thread; a disconnect meanwhile drops
  // the connect.
  bool connecting_ = false;
  bool connectDropped_ = false;
  // Set by the countdown's connect until that link is disconnected or fails.
  bool restoreAttempt_ = false;
  bool closeQueryRunning_ = false;
};

}  // namespace kqvx::window

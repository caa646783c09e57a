// The "Comm." page: the row of request fields, the send button and the log.

#include <vector>

#include "shell/settings.h"
#include "window/layout_helpers.h"
#include "window/panelmon.h"

namespace kqvx::window {
namespace {

// Navy marks the hexadecimal half of each field pair, set by MakeHexEdit.
constexpr platform::gui::Rgb kNavyText{0, 0, 128};
// Every field and the Send button share this top row; the log sits below it at y 40.
constexpr int kFieldsY = 8;
constexpr int kPortSideMargin = 1;

// Creates the edit, gives it its hint and places it in the field row; the caller owns the result.
std::unique_ptr<Edit> MakeEdit(const char* name, const std::string& text, GtkWidget* page, int x,
                               int width, const char* hint) {
  auto edit = std::make_unique<Edit>(name, text);
  edit->SetHint(hint);
  edit->PlaceIn(page, x, kFieldsY, width);
  return edit;
}

// A hexadecimal field: navy text.
std::unique_ptr<Edit> MakeHexEdit(const char* name, const std::string& text, GtkWidget* page,
                                  int x, int width, const char* hint, int maxLength) {
  auto edit = MakeEdit(name, text, page, x, width, hint);
  edit->SetFontColour(kNavyText);
  edit->SetMaxLength(maxLength);
  return edit;
}

// The spin edit's range is 0 to maxValue and it starts at value: 255 for the byte fields, 65535
// for the word fields.
std::unique_ptr<SpinEdit> MakeSpinEdit(const char* name, std::int64_t maxValue,
                                       std::int64_t value, GtkWidget* page, int x, int width,
                                       const char* hint) {
  auto spin = std::make_unique<SpinEdit>(name, 0, maxValue, value);
  spin->SetHint(hint);
  spin->PlaceIn(page, x, kFieldsY, width);
  return spin;
}

// Five digits of the toolkit's font are wider than the port field's 48
// pixels: the field shows its text in the layout's 12-pixel size with a
// narrow margin beside it, and stays as tall as the host field beside it.
void FitPortDigits(Edit& port, const Edit& host) {
  GtkRequisition hostSize;
  gtk_widget_size_request(host.Widget(), &hostSize);
  port.SetFont({"", kLayoutFontPx});
  port.SetSideMargin(kPortSideMargin);
  port.SetHeight(hostSize.height);
}

// The order in which the Tab key visits the page's fields.
void SetTabOrder(GtkWidget* page, const std::vector<const platform::gui::Control*>& controls) {
  GList* chain = nullptr;
  for (const platform::gui::Control* control : controls) {
    chain = g_list_append(chain, control->Widget());
  }
  // The container keeps its own copy of the chain, so the list built here can be freed right
  // after.
  gtk_container_set_focus_chain(GTK_CONTAINER(page), chain);
  g_list_free(chain);
}

}  // namespace

// Each hexadecimal edit is followed by its decimal spin edit, and their first values agree ("04"
// and 4, "0006" and 6), so no exchange is needed at start.
void TWenkKQVx::CreateCommPage() {
  GtkWidget* page = unitsPC->Page(piComm);
  adre = MakeEdit("adre", shell::Settings.DeviceHost, page, 8, 112, " IP Address or Hostname ");
  prte = MakeEdit("prte", "502", page, 121, 48, " TCP Port ");
  // Runs after adre exists, since it measures that field.
  FitPortDigits(*prte, *adre);
  DevHED = MakeHexEdit("DevHED", "01", page, 192, 40, "Device Address HEX ", 6);
  devSPE = MakeSpinEdit("devSPE", 255, 1, page, 232, 56, " Device Address DEC ");
  Edit4 = MakeHexEdit("Edit4", "04", page, 296, 40, "function HEX ", 6);
  funcSPE = MakeSpinEdit("funcSPE", 255, 4, page, 336, 56, " function DEC ");
  Edit5 = MakeHexEdit("Edit5", "0006", page, 400, 48, "register no HEX ", 0);
  regSPE = MakeSpinEdit("regSPE", 65535, 6, page, 448, 64, " register no DEC ");
  Edit6 = MakeHexEdit("Edit6", "0002", page, 520, 48, " length or data HEX ", 0);
  dataSPE = MakeSpinEdit("dataSPE", 65535, 2, page, 568, 64, " length or data DEC ");
  // The activity label; evActivity later replaces its caption with a single character.
  cmdLB = MakeLabel("cmdLB", ">", page, 639, 12, {}, std::nullopt);
  sendcmdb = std::make_unique<Button>("sendcmdb", "Se&nd");
  sendcmdb->SetHint("send command");
  // Send stays disabled until ShowConnectedState enables it.
  sendcmdb->SetEnabled(false);
  sendcmdb->PlaceIn(page, 656, kFieldsY, 54, 25);
  Logm = std::make_unique<Memo>("Logm", std::vector<std::string>{"Logm"});
  Logm->SetFont({"Courier New", 11});
  Logm->PlaceIn(page, 8, 40, 711, 119);
  // Handlers are wired only after both halves of every pair exist, because each handler writes
  // into its partner.
  DevHED->OnChange = [this] { DevHEDChange(); };
  Edit4->OnChange = [this] { Edit4Change(); };
  Edit5->OnChange = [this] { Edit5Change(); };
  Edit6->OnChange = [this] { Edit6Change(); };
  devSPE->OnChange = [this] { devSPEChange(); };
  funcSPE->OnChange = [this] { funcSPEChange(); };
  regSPE->OnChange = [this] { regSPEChange(); };
  dataSPE->OnChange = [this] { dataSPEChange(); };
  // The hexadecimal edits drop any key outside HexKeySet.
  DevHED->OnKeyPress = [this](char& key) { DevHEDKeyPress(key); };
  Edit4->OnKeyPress = [this](char& key) { Edit4KeyPress(key); };
  Edit5->OnKeyPress = [this](char& key) { Edit5KeyPress(key); };
  Edit6->OnKeyPress = [this](char& key) { Edit6KeyPress(key); };
  sendcmdb->OnClick = [this] { sendcmdbClick(); };
  // Tab goes from host and port to the function, register and data pairs, then Send and the log,
  // and only then to the device address, decimal before hexadecimal.
  SetTabOrder(page, {adre.get(), prte.get(), Edit4.get(), funcSPE.get(), Edit5.get(),
                     regSPE.get(), Edit6.get(), dataSPE.get(), sendcmdb.get(), Logm.get(),
                     devSPE.get(), DevHED.get()});
}

}  // namespace kqvx::window

// The window keeps its shape against the simulator: every module text and the
// log lie inside their pages, above the status bar; the pages clip what they
// hold; the menu bar wraps instead of widening the window, and keeps its keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "linked_window_fixture.h"
#include "support/gui_input.h"

namespace kqvx::test {
namespace {

constexpr int kClientWidth = 733;
constexpr int kClientHeight = 186;
constexpr int kPageWidth = 723;
constexpr int kPageHeight = 161;

GtkAllocation AllocationOf(GtkWidget* widget) {
  GtkAllocation area;
  gtk_widget_get_allocation(widget, &area);
  return area;
}

int RequestedHeight(GtkWidget* widget) {
  GtkRequisition size;
  gtk_widget_size_request(widget, &size);
  return size.height;
}

class WindowShapeTest : public LinkedWindowFixture {
 protected:
  void SetUp() override {
    LinkedWindowFixture::SetUp();
    ShowWindow();
  }

  std::unique_ptr<InstrumentSimulator> Connect(InstrumentKind kind) {
    auto sim = std::make_unique<InstrumentSimulator>(SimulatorOptions{.kind = kind});
    return ConnectTo(std::move(sim));
  }

  std::unique_ptr<InstrumentSimulator> ConnectTo(std::unique_ptr<InstrumentSimulator> sim) {
    sim->Start();
    PointAt(*sim);
    form->ConnectMNClick();
    EXPECT_TRUE(Connected());
    return sim;
  }

  // Where the top left of `widget` lies in the window.
  int TopInWindow(GtkWidget* widget) const {
    gint x = 0;
    gint y = 0;
    gtk_widget_translate_coordinates(widget, form->Window(), 0, 0, &x, &y);
    return y;
  }

  // Handles what is pending for the window: resizes, then redraws. A window
  // that asked the server for another size has it once its allocation is its
  // requisition.
  bool Settled() {
    return PumpUntil([&] {
      gdk_window_process_all_updates();
      GtkRequisition wanted;
      gtk_widget_get_child_requisition(form->Window(), &wanted);
      const GtkAllocation has = AllocationOf(form->Window());
      return gtk_events_pending() == FALSE && has.width == wanted.width &&
             has.height == wanted.height;
    });
  }

  bool ShowPage(int page) {
    form->unitsPC->SetActivePageIndex(page);
    return PumpUntil([&] {
             GtkWidget* content = form->unitsPC->Page(page);
             return gtk_widget_get_mapped(content) && AllocationOf(content).height > 1;
           }) &&
           Settled();
  }

  int StatusBarTop() const { return TopInWindow(form->kqvxstb->Widget()); }
};

// Every line of a module text stays inside the page, and so above the status
// bar, whatever the font's own line spacing: KQV1 and unidentified
// instruments fill slot 1 with twelve lines.
class ModuleTextTest : public WindowShapeTest,
                       public ::testing::WithParamInterface<InstrumentKind> {};

TEST_P(ModuleTextTest, EveryModuleTextAndTheLogEndAboveTheStatusBar) {
  const auto sim = Connect(GetParam());
  if (GetParam() == InstrumentKind::kKqv3) {
    ASSERT_TRUE(PumpUntil([&] {
      return form->M2Lab->Caption() != "Module 2" && form->M3Lab->Caption() != "Module 3";
    }));
  } else {
    ASSERT_TRUE(PumpUntil([&] { return form->M1Lab->Caption().starts_with("Main unit:"); }));
  }
  ASSERT_TRUE(ShowPage(window::piComm));
  GtkWidget* page = form->unitsPC->Page(window::piComm);
  const GtkAllocation pageArea = AllocationOf(page);
  EXPECT_EQ(pageArea.width, kPageWidth);
  EXPECT_EQ(pageArea.height, kPageHeight);
  const int pageTop = TopInWindow(page);
  ASSERT_LE(pageTop + kPageHeight, StatusBarTop());

  const platform::gui::Memo& log = *form->Logm;
  EXPECT_LE(log.Top() + AllocationOf(log.Widget()).height, kPageHeight);
  EXPECT_LE(TopInWindow(log.Widget()) + AllocationOf(log.Widget()).height, StatusBarTop());

  for (platform::gui::Label* label :
       {form->M1Lab.get(), form->M2Lab.get(), form->M3Lab.get(), form->M4Lab.get()}) {
    EXPECT_LE(label->Top() + RequestedHeight(label->Widget()), kPageHeight)
        << label->Name() << ": " << label->Caption();
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ModuleTextTest,
                         ::testing::Values(InstrumentKind::kKqv3, InstrumentKind::kKqv1,
                                           InstrumentKind::kNeither),
                         [](const auto& param) {
                           switch (param.param) {
                             case InstrumentKind::kKqv3:
                               return "Kqv3";
                             case InstrumentKind::kKqv1:
                               return "Kqv1";
                             default:
                               return "Neither";
                           }
                         });

// Read back from the window's own drawing (a snapshot, which no other window
// can cover): with no status text, each pixel row of the status bar's text is
// one colour across the width of the module text.
TEST_F(WindowShapeTest, TheStatusBarShowsNoModuleText) {
  const auto sim = Connect(InstrumentKind::kKqv1);
  ASSERT_TRUE(PumpUntil([&] { return form->M1Lab->Caption().starts_with("Main unit:"); }));
  form->mod1_mnClick();
  ASSERT_TRUE(ShowPage(window::piModule1));
  form->kqvxstb->SetSimpleText("");
  ASSERT_TRUE(Settled());

  GdkPixmap* snapshot = gtk_widget_get_snapshot(form->Window(), nullptr);
  ASSERT_NE(snapshot, nullptr);
  gint width = 0;
  gint height = 0;
  gdk_drawable_get_size(GDK_DRAWABLE(snapshot), &width, &height);
  GdkPixbuf* pixels = gdk_pixbuf_get_from_drawable(nullptr, GDK_DRAWABLE(snapshot), nullptr, 0, 0,
                                                   0, 0, width, height);
  g_object_unref(snapshot);
  ASSERT_NE(pixels, nullptr);

  // Inside the bar's frame, and across where the module text stands.
  const GtkAllocation bar = AllocationOf(form->kqvxstb->Widget());
  const int top = StatusBarTop() + 3;
  const int bottom = StatusBarTop() + bar.height - 3;
  const int left = 8;
  const int right = std::min(600, bar.width - 40);
  ASSERT_LE(bottom, gdk_pixbuf_get_height(pixels));
  const int stride = gdk_pixbuf_get_rowstride(pixels);
  const int channels = gdk_pixbuf_get_n_channels(pixels);
  const guchar* data = gdk_pixbuf_get_pixels(pixels);
  int mixedRows = 0;
  for (int y = top; y < bottom; ++y) {
    const guchar* row = data + y * stride;
    for (int x = left + 1; x < right; ++x) {
      if (!std::equal(row + x * channels, row + x * channels + 3, row + left * channels)) {
        ++mixedRows;
        break;
      }
    }
  }
  g_object_unref(pixels);
  EXPECT_EQ(mixedRows, 0);
}

// The menu bar's rows follow the instrument's names only: the bold mark of the
// page shown moves nothing, on any page, nor after the link has ended. The
// simulator's KQV3 names need two rows.
class MenuRowsTest : public WindowShapeTest, public ::testing::WithParamInterface<InstrumentKind> {
 protected:
  struct Places {
    GtkAllocation relay;
    GtkAllocation help;
  };

  Places PlacesNow() const {
    return {AllocationOf(form->RelayMni->Widget()), AllocationOf(form->prgmn->Widget())};
  }

  static void ExpectSamePlaces(const Places& now, const Places& first, const std::string& when) {
    EXPECT_EQ(now.relay.x, first.relay.x) << when;
    EXPECT_EQ(now.relay.y, first.relay.y) << when;
    EXPECT_EQ(now.help.x, first.help.x) << when;
    EXPECT_EQ(now.help.y, first.help.y) << when;
  }
};

TEST_P(MenuRowsTest, RelayAndHelpKeepTheirPlacesOnEveryPageAndAfterDisconnect) {
  const auto sim = Connect(GetParam());
  ASSERT_TRUE(PumpUntil([&] {
    const std::string& caption = form->mu_mn->Caption();
    return caption.size() > 1 && caption != "&KQVx";
  }));
  ASSERT_TRUE(ShowPage(window::piMainUnit));
  const Places first = PlacesNow();
  if (GetParam() == InstrumentKind::kKqv3) {
    ASSERT_GT(first.help.y, AllocationOf(form->file_mn->Widget()).y) << "two rows";
  }
  EXPECT_GT(first.help.x + first.help.width, kClientWidth - 8);  // at the right end
  for (const int page : {window::piGraph, window::piComm, window::piMainUnit}) {
    ASSERT_TRUE(ShowPage(page));
    ExpectSamePlaces(PlacesNow(), first, "page " + std::to_string(page));
  }
  EndLink();
  ASSERT_TRUE(Settled());
  ExpectSamePlaces(PlacesNow(), first, "after Disconnect!");
}

INSTANTIATE_TEST_SUITE_P(Kinds, MenuRowsTest,
                         ::testing::Values(InstrumentKind::kKqv3, InstrumentKind::kKqv1),
                         [](const auto& param) {
                           return param.param == InstrumentKind::kKqv3 ? "Kqv3" : "Kqv1";
                         });

// A KQV3 whose names are as long as the instrument's fields hold, in wide letters.
void SetText(InstrumentSimulator& sim, std::uint16_t first, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); i += 2) {
    sim.SetInputRegister(static_cast<std::uint16_t>(first + i / 2),
                         static_cast<std::uint16_t>((text[i] << 8) | text[i + 1]));
  }
}

// The window stays 733 pixels wide; the menu bar takes a further row, and
// F10, the arrow keys and the access keys reach every item on every row.
TEST_F(WindowShapeTest, LongModuleNamesWrapTheMenuBarAndTheWindowKeepsItsWidth) {
  auto sim = std::make_unique<InstrumentSimulator>();
  SetText(*sim, 1888, "KQV3WWWWWWWWWWWW");
  SetText(*sim, 1896, "QJ4.WWWWWWWWWWWW");
  SetText(*sim, 1904, "QJ1.WWWWWWWWWWWW");
  SetText(*sim, 1912, "QJ12.WWWWWWWWWWW");
  SetText(*sim, 1920, "QJ4.MMMMMMMMMMMM");
  sim = ConnectTo(std::move(sim));
  ASSERT_TRUE(PumpUntil([&] { return !form->mod4_mn->Caption().empty(); }));
  ASSERT_TRUE(Settled());

  GtkWidget* bar = form->KQVxMenu->Widget();
  EXPECT_EQ(AllocationOf(form->Window()).width, kClientWidth);
  EXPECT_EQ(AllocationOf(form->ClientArea()).width, kClientWidth);
  EXPECT_EQ(AllocationOf(form->ClientArea()).height, kClientHeight);
  EXPECT_EQ(AllocationOf(bar).width, kClientWidth);
  const GtkAllocation first = AllocationOf(form->file_mn->Widget());
  const GtkAllocation help = AllocationOf(form->prgmn->Widget());
  EXPECT_GT(help.y, first.y);                        // on a further row
  EXPECT_GT(help.x + help.width, kClientWidth - 8);  // at the right end

  // F10 selects the first item; the right arrow goes on from item to item.
  std::vector<platform::gui::MenuItem*> reached;
  SendKey(form->Window(), GDK_KEY_PRESS, GDK_KEY_F10);
  for (std::size_t step = 0; step < form->KQVxMenu->Items().size(); ++step) {
    GtkWidget* selected = GTK_MENU_SHELL(bar)->active_menu_item;
    for (const auto& item : form->KQVxMenu->Items()) {
      if (item->Widget() == selected && std::ranges::find(reached, item.get()) == reached.end()) {
        reached.push_back(item.get());
      }
    }
    SendKey(form->Window(), GDK_KEY_PRESS, GDK_KEY_Right);
  }
  std::vector<platform::gui::MenuItem*> enabled;
  for (const auto& item : form->KQVxMenu->Items()) {
    if (item->Enabled()) {
      enabled.push_back(item.get());
    }
  }
  EXPECT_EQ(reached, enabled);

  // An access key of the further row.
  gtk_menu_shell_deactivate(GTK_MENU_SHELL(bar));
  SendKey(form->Window(), GDK_KEY_PRESS, GDK_KEY_r, GDK_MOD1_MASK);
  EXPECT_EQ(GTK_MENU_SHELL(bar)->active_menu_item, form->RelayMni->Widget());
  gtk_menu_shell_deactivate(GTK_MENU_SHELL(bar));
}

}  // namespace
}  // namespace kqvx::test

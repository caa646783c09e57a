// The history graph on its page: drawing, the mouse cursor and the two mean
// labels that switch its mode.

#include "shell/device_event.h"
#include "window/graph_mode.h"
#include "window/history_graph.h"
#include "window/panelmon.h"

namespace kqvx::window {
namespace {

// The desktop's window background, as the graph's background.
TRgb WindowBackground(GtkWidget* widget) {
  const GdkColor colour = gtk_widget_get_style(widget)->bg[GTK_STATE_NORMAL];
  return {static_cast<std::uint8_t>(colour.red >> 8), static_cast<std::uint8_t>(colour.green >> 8),
          static_cast<std::uint8_t>(colour.blue >> 8)};
}

// Adds or removes one style, keeping the others.
void SetStyle(Label& label, unsigned style, bool on) {
  const unsigned current = label.GetFont().Style;
  label.SetFontStyle(on ? current | style : current & ~style);
}

}  // namespace

// While another page is in front nothing changes: picture, labels and cursor
// text wait for the first drawing after the page comes to the front. An error
// leaves GraphBusy set until a drawing runs to its end.
void TWenkKQVx::DrawGraph() {
  if (unitsPC->ActivePageIndex() != piGraph) {
    return;
  }
  GraphBusy = true;
  const TGraphDrawing drawing =
      DrawHistoryGraph(GrafIM->Surface(), *History, GraphModeOf(L_v0A->Tag, L_a0A->Tag),
                       GraphMouseX, WindowBackground(GrafIM->Widget()));
  if (drawing.Scanned) {
    if (GraphModeOf(L_v0A->Tag, L_a0A->Tag) == TGraphMode::Power) {
      L_p0T_max->SetCaption(drawing.MaxText);
      L_p0T_min->SetCaption(drawing.MinText);
      L_s0T_max->SetCaption(drawing.ApparentMaxText);
      L_S0T_min->SetCaption(drawing.ApparentMinText);
    } else {
      L_U0T_max->SetCaption(drawing.MaxText);
      L_U0T_min->SetCaption(drawing.MinText);
    }
    GraphCursorText = drawing.CursorText;
  }
  GrafIM->Show();
  if (drawing.CursorDrawn) {
    shell::PostDeviceEvent(shell::evGraphCursor, 0);
  }
  GraphBusy = false;
}

void TWenkKQVx::GrafIMMouseMove(int x, int) {
  if (GraphBusy) {
    return;
  }
  GraphMouseX = GraphMouseColumn(x, GrafIM->Width());
  DrawGraph();
}

void TWenkKQVx::GrafIMMouseLeave() { GraphMouseX = -1; }

void TWenkKQVx::L_a0AClick() { ClickMeanLabel(&ClickCurrentLabel); }

void TWenkKQVx::L_v0AClick() { ClickMeanLabel(&ClickVoltageLabel); }

void TWenkKQVx::ClickMeanLabel(void (*click)(TGraphModeLabels&)) {
  TGraphModeLabels labels{L_v0A->Tag, L_a0A->Tag,
                          (L_v0A->GetFont().Style & platform::gui::fsItalic) != 0,
                          (L_a0A->GetFont().Style & platform::gui::fsItalic) != 0,
                          L_U0T_max->Visible()};
  click(labels);
  L_v0A->Tag = labels.VoltageTag;
  L_a0A->Tag = labels.CurrentTag;
  SetStyle(*L_v0A, platform::gui::fsItalic, labels.VoltageItalic);
  SetStyle(*L_a0A, platform::gui::fsItalic, labels.CurrentItalic);
  L_U0T_max->SetVisible(labels.MeanLabelsVisible);
  L_U0T_min->SetVisible(labels.MeanLabelsVisible);
  graph_mnClick();
}

void TWenkKQVx::MeanLabelHover(Label& label, bool entered) {
  SetStyle(label, platform::gui::fsBold, entered);
}

}  // namespace kqvx::window

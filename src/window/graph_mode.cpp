/*
 * Applies a click on either mean label to a copy of the labels' state, turning the clicked label's
 * mode on or off, and maps the two Tags to a graph mode.
 */
#include "window/graph_mode.h"

namespace kqvx::window {

namespace {

// One click handler for both labels, with the roles given.
void ClickMeanLabel(int& clickedTag, bool& clickedItalic, int& otherTag, bool& otherItalic,
                    bool& meanLabelsVisible) {
  // A click on the label whose mode is on turns it off and leaves the other label as it was;
  // otherwise the other label's mode and italic go off.
  if (clickedTag != 0) {
    clickedTag = 0;
  } else {
    clickedTag = 1;
    otherTag = 0;
    otherItalic = false;
  }
  clickedItalic = clickedTag == 1;
  meanLabelsVisible = clickedTag == 1;
}

}  // namespace

TGraphMode GraphModeOf(int voltageTag, int currentTag) {
  if (currentTag == 1) {
    return TGraphMode::MeanCurrent;
  }
  return voltageTag == 1 ? TGraphMode::MeanVoltage : TGraphMode::Power;
}

void ClickCurrentLabel(TGraphModeLabels& labels) {
  ClickMeanLabel(labels.CurrentTag, labels.CurrentItalic, labels.VoltageTag, labels.VoltageItalic,
                 labels.MeanLabelsVisible);
}

void ClickVoltageLabel(TGraphModeLabels& labels) {
  ClickMeanLabel(labels.VoltageTag, labels.VoltageItalic, labels.CurrentTag, labels.CurrentItalic,
                 labels.MeanLabelsVisible);
}

}  // namespace kqvx::window

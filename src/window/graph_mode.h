#pragma once
// The graph's mode, held by the two mean-value labels of the main page: a click
// on L_a0A switches the mean-current mode, a click on L_v0A the mean-voltage
// mode, on and off; the power mode is on while neither is.

namespace kqvx::window {

enum class TGraphMode { Power, MeanVoltage, MeanCurrent };

// What the clicks change on the labels: their Tags (1 = mode on), their italic
// style (marks the label whose mode is on) and whether the shared labels
// L_U0T_max and L_U0T_min are visible.
struct TGraphModeLabels {
  int VoltageTag = 0;  // L_v0A.Tag
  int CurrentTag = 0;  // L_a0A.Tag
  bool VoltageItalic = false;
  bool CurrentItalic = false;
  bool MeanLabelsVisible = false;
};

// Should both Tags be 1, the mean-current mode applies.
TGraphMode GraphModeOf(int voltageTag, int currentTag);

// L_a0AClick and L_v0AClick before they bring the graph page to the front.
void ClickCurrentLabel(TGraphModeLabels& labels);
void ClickVoltageLabel(TGraphModeLabels& labels);

}  // namespace kqvx::window

/*
 * Checks the graph mode picked by the voltage and current label tags. ModeOf reads the mode from
 * the tags that ClickCurrentLabel and ClickVoltageLabel set on one TGraphModeLabels. The tests
 * also follow the italics and the mean-label visibility that each click sets along with the tags.
 */
#include "window/graph_mode.h"

#include <gtest/gtest.h>

namespace kqvx::window {
namespace {

TGraphMode ModeOf(const TGraphModeLabels& labels) {
  return GraphModeOf(labels.VoltageTag, labels.CurrentTag);
}

TEST(GraphMode, ClickingTheCurrentLabelTwice) {
  TGraphModeLabels labels;
  EXPECT_EQ(ModeOf(labels), TGraphMode::Power);
  ClickCurrentLabel(labels);
  EXPECT_EQ(ModeOf(labels), TGraphMode::MeanCurrent);
  EXPECT_TRUE(labels.CurrentItalic);
  EXPECT_FALSE(labels.VoltageItalic);
  EXPECT_TRUE(labels.MeanLabelsVisible);
  ClickCurrentLabel(labels);
  EXPECT_EQ(ModeOf(labels), TGraphMode::Power);
  EXPECT_FALSE(labels.CurrentItalic);
  EXPECT_FALSE(labels.MeanLabelsVisible);
}

TEST(GraphMode, TheOtherLabelSwitchesStraightToItsMode) {
  TGraphModeLabels labels;
  ClickCurrentLabel(labels);
  // Clicking the voltage label while the current mode is on clears the current tag, so one click
  // moves straight from MeanCurrent to MeanVoltage without going through Power.
  ClickVoltageLabel(labels);
  EXPECT_EQ(labels.VoltageTag, 1);
  EXPECT_EQ(labels.CurrentTag, 0);
  EXPECT_EQ(ModeOf(labels), TGraphMode::MeanVoltage);
  EXPECT_TRUE(labels.VoltageItalic);
  EXPECT_FALSE(labels.CurrentItalic);
  EXPECT_TRUE(labels.MeanLabelsVisible);
  ClickCurrentLabel(labels);
  EXPECT_EQ(ModeOf(labels), TGraphMode::MeanCurrent);
  EXPECT_FALSE(labels.VoltageItalic);
  ClickCurrentLabel(labels);
  EXPECT_EQ(ModeOf(labels), TGraphMode::Power);
  EXPECT_FALSE(labels.VoltageItalic);
  EXPECT_FALSE(labels.CurrentItalic);
  EXPECT_FALSE(labels.MeanLabelsVisible);
}

TEST(GraphMode, TheCurrentTagWinsWhenBothAreSet) {
  // A tag counts only when it is exactly 1, so 2 in both leaves Power.
  EXPECT_EQ(GraphModeOf(1, 1), TGraphMode::MeanCurrent);
  // Only 1 switches a mode on.
  EXPECT_EQ(GraphModeOf(2, 2), TGraphMode::Power);
}

}  // namespace
}  // namespace kqvx::window

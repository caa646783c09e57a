#include "window/history_graph.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/date_time.h"
#include "window/eng_format.h"

namespace kqvx::window {
namespace {

using link::TMeasurementRecord;

constexpr TRgb Background{212, 208, 200};
constexpr TRgb Green{0, 128, 0};
constexpr TRgb Teal{0, 128, 128};
constexpr TRgb Lime{0, 255, 0};
constexpr TRgb Aqua{0, 255, 255};
constexpr TRgb Silver{192, 192, 192};
constexpr TRgb ValueColor{64, 0, 128};
constexpr TRgb Blue{0, 0, 255};

class HistoryGraphTest : public ::testing::Test {
 protected:
  static constexpr int W = 723;
  static constexpr int H = 161;

  void SetUp() override {
    InitEngineeringFormats();
    UseImage(W, H);
  }
  void TearDown() override { cairo_surface_destroy(image_); }

  void UseImage(int width, int height) {
    if (image_ != nullptr) {
      cairo_surface_destroy(image_);
    }
    image_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  }

  TMeasurementRecord& Record(int i) { return history_->Records[static_cast<std::size_t>(i)]; }

  // Device i and a time whose seconds are i % 60, for the records 0 to W.
  void NumberRecords() {
    for (int i = 0; i <= W; ++i) {
      Record(i).Device = i;
      Record(i).Time = platform::DateTime::FromParts(2025, 1, 7, 10, 0, i % 60).Days();
    }
  }

  TGraphDrawing Draw(TGraphMode mode, std::int32_t mouseX) {
    return DrawHistoryGraph(image_, *history_, mode, mouseX, Background);
  }

  TRgb Pixel(int x, int y) const {
    const unsigned char* row =
        cairo_image_surface_get_data(image_) + y * cairo_image_surface_get_stride(image_);
    std::uint32_t argb = 0;
    std::memcpy(&argb, row + 4 * x, sizeof argb);
    return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
            static_cast<std::uint8_t>(argb)};
  }

  std::vector<int> RowsOf(int x, TRgb color) const {
    std::vector<int> rows;
    for (int y = 0; y < cairo_image_surface_get_height(image_); ++y) {
      if (Pixel(x, y) == color) {
        rows.push_back(y);
      }
    }
    return rows;
  }

  // The 5 x 5 outline centred on (x, y), and nothing of its colour around or inside it.
  void ExpectMarker(int x, int y, TRgb color) const {
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        const bool outline = std::max(std::abs(dx), std::abs(dy)) == 2;
        EXPECT_EQ(Pixel(x + dx, y + dy) == color, outline) << "at " << dx << ", " << dy;
      }
    }
  }

  std::unique_ptr<link::TRecordBuffer> history_ = std::make_unique<link::TRecordBuffer>();
  cairo_surface_t* image_ = nullptr;
};

// Active power 1000 + d and apparent power 2000 + e with d, e from 0 to 159:
// a range of 159 over 159 rows puts value d in the trace's row 160 - d.
TEST_F(HistoryGraphTest, PowerTracesAndTheCursorAtColumn700) {
  NumberRecords();
  const auto activeStep = [](int i) { return i % 160; };
  const auto apparentStep = [](int i) { return 7 * i % 160; };
  for (int i = 0; i <= W; ++i) {
    Record(i).P0T = 1000 + activeStep(i);
    Record(i).S0T = 2000 + apparentStep(i);
  }

  const TGraphDrawing drawing = Draw(TGraphMode::Power, 700);
  EXPECT_TRUE(drawing.Scanned);
  EXPECT_EQ(drawing.MaxText, "    1.159KW");
  EXPECT_EQ(drawing.MinText, "    1.000KW");
  EXPECT_EQ(drawing.ApparentMaxText, "    2.159KVA");
  EXPECT_EQ(drawing.ApparentMinText, "    2.000KVA");
  // Column 700 reads record 22.
  EXPECT_TRUE(drawing.CursorDrawn);
  EXPECT_EQ(drawing.CursorText, " Dev:22  10:00:22      1.022KW      2.154KVA");

  const int activeRow = 160 - activeStep(22);
  const int apparentRow = 160 - apparentStep(22);
  ExpectMarker(700, activeRow, Lime);
  ExpectMarker(700, apparentRow, Aqua);
  // The cursor line from row 1 to row H - 2, where no marker's edge covers it.
  for (int y = 0; y < H; ++y) {
    const bool edge = std::abs(y - activeRow) == 2 || std::abs(y - apparentRow) == 2;
    const bool line = y >= 1 && y <= H - 2 && !edge;
    EXPECT_EQ(Pixel(700, y) == Silver, line) << y;
  }
  // Record 22 is drawn one column left of the cursor.
  EXPECT_EQ(Pixel(699, activeRow), Green);

  // Away from the cursor: every record's point, and each column's trace in
  // one piece; the newest record also in the last column.
  EXPECT_EQ(Pixel(W - 1, H - 1), Green);
  for (int i = 0; i <= W - 2; ++i) {
    const int x = W - 2 - i;
    if (x >= 698 && x <= 702) {
      continue;
    }
    EXPECT_EQ(Pixel(x, 160 - activeStep(i)), Green) << i;
    const TRgb apparent = Pixel(x, 160 - apparentStep(i));
    EXPECT_TRUE(apparent == Teal || apparent == Green) << i;
    const std::vector<int> rows = RowsOf(x, Green);
    EXPECT_EQ(rows.back() - rows.front() + 1, static_cast<int>(rows.size())) << x;
  }
  EXPECT_EQ(Pixel(0, 0), Background);
}

TEST_F(HistoryGraphTest, AllZeroHistoryLiesFlatAcrossTheMiddle) {
  const TGraphDrawing drawing = Draw(TGraphMode::Power, -1);
  EXPECT_EQ(drawing.MaxText, "-1000.000ZW");
  EXPECT_EQ(drawing.MinText, " 1000.000ZW");
  EXPECT_EQ(drawing.ApparentMaxText, "-1000.000ZVA");
  EXPECT_EQ(drawing.ApparentMinText, " 1000.000ZVA");
  // Without a cursor the text comes from record W.
  EXPECT_FALSE(drawing.CursorDrawn);
  EXPECT_EQ(drawing.CursorText, " Dev:0  00:00:00      0.000 W      0.000 VA");

  const std::vector<int> first = RowsOf(0, Green);
  ASSERT_EQ(first.size(), 1U);
  EXPECT_LE(std::abs(first[0] - H / 2), 1);
  for (int x = 0; x <= W - 2; ++x) {
    EXPECT_EQ(RowsOf(x, Green), first) << x;
    EXPECT_TRUE(RowsOf(x, Silver).empty()) << x;
  }
}

// A flat history has a scale of (H - 2) / 1e-5; a record that the scan leaves
// out lies some 1e10 rows outside. Its line leaves the picture through the
// whole height of the neighbouring columns and nothing overflows.
TEST_F(HistoryGraphTest, FlatHistoryWithPointsFarOutside) {
  NumberRecords();
  for (int i = 0; i <= W; ++i) {
    Record(i).P0T = 500;
    Record(i).S0T = 800;
  }
  Record(100).P0T = 0;  // far below
  Record(100).S0T = 0;
  Record(200).P0T = 0;
  Record(200).S0T = 5000;  // far above
  const int column100 = W - 2 - 100;
  const int column200 = W - 2 - 200;

  const TGraphDrawing drawing = Draw(TGraphMode::Power, W - 1 - 100);
  EXPECT_EQ(drawing.CursorText, " Dev:100  10:00:40      0.000 W      0.000 VA");
  for (int x = 0; x < W; ++x) {
    if (x == column100 || x == column200) {
      EXPECT_TRUE(RowsOf(x, Green).empty()) << x;
      EXPECT_TRUE(RowsOf(x, Teal).empty()) << x;
    } else {
      EXPECT_EQ(RowsOf(x, Green), std::vector<int>{H - 1}) << x;
    }
  }
  for (const int x : {column200 - 1, column200 + 1}) {
    EXPECT_EQ(RowsOf(x, Teal).size(), static_cast<std::size_t>(H - 1)) << x;
  }
  // The markers lie outside too; the cursor line is all there is of the cursor.
  EXPECT_EQ(RowsOf(column100 + 1, Silver).size(), static_cast<std::size_t>(H - 2));
  for (int x = column100 - 2; x <= column100 + 4; ++x) {
    EXPECT_TRUE(RowsOf(x, Lime).empty());
    EXPECT_TRUE(RowsOf(x, Aqua).empty());
  }
}

TEST_F(HistoryGraphTest, PointerOutsideTheImageTakesTheNearestColumn) {
  NumberRecords();
  EXPECT_EQ(GraphMouseColumn(-5000, W), 0);
  EXPECT_EQ(GraphMouseColumn(W + 10, W), W - 1);
  EXPECT_EQ(GraphMouseColumn(300, W), 300);

  EXPECT_EQ(Draw(TGraphMode::Power, GraphMouseColumn(-5000, W)).CursorText.substr(0, 9),
            " Dev:722 ");
  EXPECT_EQ(Pixel(0, 1), Silver);
  EXPECT_EQ(Pixel(0, H - 2), Silver);
  // Should a column beyond the image reach the drawing, it reads the newest record.
  for (const std::int32_t x : {W, W + 10, INT_MAX}) {
    EXPECT_EQ(Draw(TGraphMode::Power, x).CursorText.substr(0, 7), " Dev:0 ") << x;
    EXPECT_EQ(Pixel(W - 1, 1), Silver) << x;
    EXPECT_EQ(Pixel(W - 1, H - 2), Silver) << x;
  }
}

// Only records with a positive active power count, in the mean modes too.
TEST_F(HistoryGraphTest, MeanModes) {
  NumberRecords();
  for (int i = 0; i <= W; ++i) {
    Record(i).P0T = 100;
    Record(i).VAN = 230 + i % 10;
    Record(i).IAV = 0.5;
  }
  Record(50).P0T = 0;
  Record(50).VAN = 999;

  const TGraphDrawing voltage = Draw(TGraphMode::MeanVoltage, 700);
  EXPECT_EQ(voltage.MaxText, "  239.000 V");
  EXPECT_EQ(voltage.MinText, "  230.000 V");
  EXPECT_TRUE(voltage.ApparentMaxText.empty());
  EXPECT_EQ(voltage.CursorText, " Dev:22  10:00:22    232.000 V");
  const double scale = (H - 2) / (9 + 0.001);
  const int row = static_cast<int>(std::nearbyint(H - 2 * scale)) - 1;
  ExpectMarker(700, row, Blue);
  EXPECT_EQ(Pixel(699, row), ValueColor);
  EXPECT_TRUE(RowsOf(300, Green).empty());

  const TGraphDrawing current = Draw(TGraphMode::MeanCurrent, -1);
  EXPECT_EQ(current.MaxText, "  500.000mA");
  EXPECT_EQ(current.MinText, "  500.000mA");
  // All equal: the trace lies in the last row.
  EXPECT_EQ(RowsOf(300, ValueColor), std::vector<int>{H - 1});
}

TEST_F(HistoryGraphTest, TooWideForTheHistory) {
  NumberRecords();
  UseImage(3600, 20);
  const TGraphDrawing drawing = Draw(TGraphMode::Power, 5);
  EXPECT_FALSE(drawing.Scanned);
  EXPECT_FALSE(drawing.CursorDrawn);
  EXPECT_TRUE(drawing.CursorText.empty());
  for (int x = 0; x < 3600; x += 7) {
    EXPECT_EQ(RowsOf(x, Background).size(), 20U) << x;
  }
  UseImage(3599, 20);
  EXPECT_TRUE(Draw(TGraphMode::Power, 5).Scanned);
}

}  // namespace
}  // namespace kqvx::window

// One refresh of the main values with a full history: the 35 label texts, the
// title, the decision, the block move of the history, and the graph of 723
// columns drawn on its image. Goal: under 1 ms of CPU for the whole.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>

#include "link/measurement_record.h"
#include "window/history.h"
#include "window/history_graph.h"
#include "window/main_unit_refresh.h"
#include "window/main_unit_texts.h"

namespace {

using namespace kqvx;

constexpr int Width = 723;
constexpr int Height = 161;
constexpr window::TRgb Background{212, 208, 200};

link::TMeasurementRecord SampleRecord(int i) {
  link::TMeasurementRecord record;
  for (int v = 0; v < link::MainValueCount; ++v) {
    link::RecordValue(record, v) = 230.0 + 7 * v + std::sin(i / 10.0 + v);
  }
  record.P0T = 1500 + 800 * std::sin(i / 20.0);
  record.S0T = 2500 + 600 * std::cos(i / 30.0);
  record.Device = 1;
  record.Time = 45000 + i / 86400.0;
  return record;
}

class Refresh {
 public:
  Refresh() : image_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height)) {
    for (int i = 0; i < window::HistoryLength; ++i) {
      history_->Records[static_cast<std::size_t>(i)] = SampleRecord(i);
    }
  }
  ~Refresh() { cairo_surface_destroy(image_); }
  Refresh(const Refresh&) = delete;
  Refresh& operator=(const Refresh&) = delete;

  // The texts, the decision and the block move.
  void Values() {
    const window::TMainUnitTexts texts = window::MainUnitTexts(record_, false);
    benchmark::DoNotOptimize(texts.Title.data());
    const window::TRefreshDecision decision = window::DecideRefresh(record_, 0, 10);
    if (decision.PushHistory) {
      window::PushHistory(*history_, record_);
    }
    benchmark::ClobberMemory();
  }

  void Graph() {
    const window::TGraphDrawing drawing =
        window::DrawHistoryGraph(image_, *history_, window::TGraphMode::Power, 400, Background);
    benchmark::DoNotOptimize(drawing.CursorText.data());
  }

 private:
  std::unique_ptr<link::TRecordBuffer> history_ = std::make_unique<link::TRecordBuffer>();
  link::TMeasurementRecord record_ = SampleRecord(0);
  cairo_surface_t* image_;
};

void BM_RefreshValues(benchmark::State& state) {
  Refresh refresh;
  for (auto _ : state) {
    refresh.Values();
  }
}
BENCHMARK(BM_RefreshValues);

void BM_DrawGraph(benchmark::State& state) {
  Refresh refresh;
  for (auto _ : state) {
    refresh.Graph();
  }
}
BENCHMARK(BM_DrawGraph);

void BM_WholeRefresh(benchmark::State& state) {
  Refresh refresh;
  for (auto _ : state) {
    refresh.Values();
    refresh.Graph();
  }
}
BENCHMARK(BM_WholeRefresh);

}  // namespace

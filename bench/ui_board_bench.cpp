// A 2D board of 8 curves with 256 samples each, drawn by the board, against the same segments sent
// straight to the 2D module from an array of screen positions worked out beforehand. The module
// only sums what it receives, so the cost measured is the board's ring walk and point mapping.
// Each iteration times one of each in turn; the counter "board_over_direct" is the board's time
// over the direct calls'.
#include "zBenchSumming2d.h"
#include "zBenchTime.h"
#include "engine/ui/zUI2DBoard.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kBoardCurves = 8;
constexpr int kBoardSamples = 256;

struct zSBoardSegment {
  zCVec2 m_v2From, m_v2To;
  zCColor m_cColor;
};

void BM_BoardCurves(benchmark::State& state) {
  zbench::Summing2dModule module;
  zCUI2DBoard board;
  board.SetSizeRaw(522, 210);
  for (int c = 0; c < kBoardCurves; ++c) {
    zSUIBoardCurve* curve = board.AddCurve(zCColor(1.0f, zFloat(c) / kBoardCurves, 0.0f, 1.0f), kBoardSamples, false);
    // Past the ring size, so that the drawing starts in the middle of the ring.
    for (int i = 0; i < kBoardSamples + 100; ++i) curve->AddSample((i * 7 + c * 13) % 200);
  }
  zSUIRenderContext context;
  context.m_oDraw = zS2dDrawContext{&module, 1.5f, zCVec2(12.0f, 34.0f)};
  context.m_i2Origin = zCInt2(40, 60);

  // The same segments, recorded once from the board and replayed.
  class zCBoardRecorder : public zI2dRenderModule {
   public:
    zCString GetName() const override { return zCString("Recorder"_zl); }
    void DrawLine(const zCVec2& p0, const zCVec2& p1, zFloat, const zCColor& colour) override {
      m_aSegments.push_back({p0, p1, colour});
    }
    std::vector<zSBoardSegment> m_aSegments;
  } recorder;
  context.m_oDraw.m_pModule = &recorder;
  board.Draw(&context);
  context.m_oDraw.m_pModule = &module;
  const std::vector<zSBoardSegment> segments = recorder.m_aSegments;

  double viaBoard = 0, direct = 0;
  for (auto _ : state) {
    viaBoard += zbench::Seconds([&] {
      board.Draw(&context);
      benchmark::DoNotOptimize(module.m_fSum);
    });
    direct += zbench::Seconds([&] {
      for (const zSBoardSegment& s : segments) module.DrawLine(s.m_v2From, s.m_v2To, 1.5f, s.m_cColor);
      benchmark::DoNotOptimize(module.m_fSum);
    });
  }
  state.counters["board_over_direct"] = direct > 0 ? viaBoard / direct : 0;
  state.SetItemsProcessed(state.iterations() * zInt64(segments.size()));
}
BENCHMARK(BM_BoardCurves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

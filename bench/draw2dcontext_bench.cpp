// 10,000 lines and filled rectangles through a scaled and offset 2D drawing context, against the
// same calls made straight on the 2D module with the screen positions worked out beforehand. The
// module only sums what it receives, so the cost measured is the context's mapping and its calls.
// Each iteration times one of each in turn; the counter "context_over_direct" is the context's
// time over the direct calls'.
#include "zBenchSumming2d.h"
#include "zBenchTime.h"
#include "engine/render/z2dRenderModule.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kCalls = 10000;

void BM_ContextLinesAndRects(benchmark::State& state) {
  zbench::Summing2dModule module;
  const zS2dDrawContext context{&module, 1.5f, zCVec2(12.0f, 34.0f)};
  const zCColor colour(1.0f, 0.5f, 0.25f, 1.0f);
  std::vector<zCInt2> a(kCalls), b(kCalls);
  std::vector<zCVec2> screenA(kCalls), screenB(kCalls);
  for (int i = 0; i < kCalls; ++i) {
    a[i] = zCInt2(i % 640, i % 480);
    b[i] = zCInt2(i % 37 + 1, i % 23 + 1);
    // Lines end at a + b; rectangles are b in size.
    const zCVec2 pa(zFloat(a[i].m_iX), zFloat(a[i].m_iY)), pb(zFloat(b[i].m_iX), zFloat(b[i].m_iY));
    screenA[i] = context.ToScreen(pa);
    screenB[i] = (i & 1) ? context.ToScreenSize(pb)
                         : context.ToScreen(zCVec2(pa.m_fX + pb.m_fX, pa.m_fY + pb.m_fY));
  }
  double viaContext = 0, direct = 0;
  for (auto _ : state) {
    viaContext += zbench::Seconds([&] {
      for (int i = 0; i < kCalls; ++i) {
        if (i & 1) zFill2dRect(context, a[i], b[i], colour);
        else zDraw2dLine(context, a[i], zCInt2(a[i].m_iX + b[i].m_iX, a[i].m_iY + b[i].m_iY), 1.0f, colour);
      }
      benchmark::DoNotOptimize(module.m_fSum);
    });
    direct += zbench::Seconds([&] {
      for (int i = 0; i < kCalls; ++i) {
        if (i & 1) module.FillRect(screenA[i], screenB[i], colour);
        else module.DrawLine(screenA[i], screenB[i], 1.5f, colour);
      }
      benchmark::DoNotOptimize(module.m_fSum);
    });
  }
  state.counters["context_over_direct"] = direct > 0 ? viaContext / direct : 0;
  state.SetItemsProcessed(state.iterations() * zInt64(kCalls));
}
BENCHMARK(BM_ContextLinesAndRects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

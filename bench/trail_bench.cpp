// The rope objects' frame, "rope_update_over_plain_relaxation": one frame of 100 ropes of 50 points
// (ends pinned, relaxation, sides, bounds and the ribbon rebuilt) over the same pinning, relaxation
// and sides in a plain loop over a std::vector of points, without the ribbon.
#include "zBenchTime.h"
#include "engine/particles/zRopeTrail3dObject.h"
#include "engine/particles/zTrailGraphic3dObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Times the rope object and a hand-written loop in turn in every iteration and reports the ratio
// of their summed times. The plain points start as copies of the created ropes' points; after that
// each side advances its own data.
struct PlainPoint {
  zCVec3 position;
  zCVec3 side{0.0f, 1.0f, 0.0f};
};

void BM_RopeUpdate(benchmark::State& state) {
  constexpr int kRopes = 100, kPoints = 50;
  constexpr zFloat kDt = 1.0f / 60.0f;
  zCRopeTrail3dObject object;
  std::vector<std::vector<PlainPoint>> plain(kRopes);
  for (int r = 0; r < kRopes; ++r) {
    const zCVec3 start(0.0f, zFloat(r), 0.0f), end(8.0f, zFloat(r), 0.0f);
    zSRope* rope = object.CreateRope(start, end, kPoints);
    for (const zSTrailPoint& p : rope->m_pTrail->m_aPoints) plain[r].push_back({p.m_v3Position});
  }
  const zSTimePair step{kDt, 0.0f};
  double update = 0, loop = 0;
  for (auto _ : state) {
    update += zbench::Seconds([&] { object.Update(&step); });
    loop += zbench::Seconds([&] {
      for (int r = 0; r < kRopes; ++r) {
        std::vector<PlainPoint>& p = plain[r];
        const size_t n = p.size();
        // Pinned before the relaxation, which reads the ends as neighbours but never moves them.
        p[0].position = zCVec3(0.0f, zFloat(r), 0.0f);
        p[n - 1].position = zCVec3(8.0f, zFloat(r), 0.0f);
        const zFloat w = zRopeRelaxWeight(kDt, zCVec3::Distance(p[0].position, p[n - 1].position) / 10.0f);
        // Works in place, so p[j - 1] already holds this frame's value and p[j + 1] still the last
        // frame's. With w = 0.25 a point would move a quarter of the way to its neighbours'
        // midpoint.
        for (size_t j = 1; j + 1 < n; ++j)
          p[j].position = (p[j - 1].position * 0.5f + p[j + 1].position * 0.5f) * w + p[j].position * (1.0f - w);
        for (size_t j = 1; j + 1 < n; ++j) {
          const zCVec3 d = p[j + 1].position - p[j - 1].position;
          const zFloat l = std::sqrt(d.GetSquaredNorm());
          // Perpendicular to the chord in XY, keeping the old Z: a chord along +X gives (0, -1).
          // Coinciding neighbours skip the division by zero.
          p[j].side = l > 0.0f ? zCVec3(d.m_fY / l, -d.m_fX / l, p[j].side.m_fZ) : zCVec3();
        }
        // The ends lack a second neighbour, so they copy the sides just computed beside them.
        p[0].side = p[1].side;
        p[n - 1].side = p[n - 2].side;
      }
      benchmark::DoNotOptimize(plain.data());
    });
  }
  state.counters["rope_update_over_plain_relaxation"] = loop > 0 ? update / loop : 0;
  state.SetItemsProcessed(state.iterations() * kRopes * kPoints);
}
BENCHMARK(BM_RopeUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();

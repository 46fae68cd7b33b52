// One run frame's track queries: IsInView at 1,000 zone places and the placement rule for 1,000
// track objects, each against the same test written inline over a plain array of positions, in the
// same run. The counters "inview_over_plain" and "placement_over_plain" are track time / plain time.
#include "game/run/zVhRunTrack.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kCount = 1000;

struct zSPlace {
  float x, z;
};

std::vector<zSPlace> Places() {
  std::vector<zSPlace> places;
  for (int i = 0; i < kCount; ++i) places.push_back({float(i % 13) * 4.0f - 24.0f, float(i)});
  return places;
}

void BM_RunTrackFrame(benchmark::State& state) {
  zCVhRunTrack track;
  track.m_fPosition = 500.0f;
  const std::vector<zSPlace> places = Places();
  const float position = 500.0f, view = track.m_fViewDist, L = 15.0f, S = 1500.0f;
  std::vector<float> offsets(kCount);
  double viewTrack = 0, viewPlain = 0, placeTrack = 0, placePlain = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    int seen = 0;
    for (const zSPlace& p : places) seen += track.IsInView(p.x, p.z);
    benchmark::DoNotOptimize(seen);
    auto t1 = std::chrono::steady_clock::now();
    int plainSeen = 0;
    for (const zSPlace& p : places) {
      const float dz = p.z - position;
      plainSeen += std::sqrt(p.x * p.x + dz * dz) < view;
    }
    benchmark::DoNotOptimize(plainSeen);
    auto t2 = std::chrono::steady_clock::now();
    int shown = 0;
    for (int i = 0; i < kCount; ++i) shown += zVhPlaceTrackObject(position, places[i].z, L, S, offsets[i]);
    benchmark::DoNotOptimize(shown);
    benchmark::DoNotOptimize(offsets.data());
    auto t3 = std::chrono::steady_clock::now();
    int plainShown = 0;
    for (int i = 0; i < kCount; ++i) {
      const float c = places[i].z;
      if (position - L < c && c <= position + L) {
        offsets[i] = -((position - c) / (2.0f * L)) * S;
        ++plainShown;
      }
    }
    benchmark::DoNotOptimize(plainShown);
    benchmark::DoNotOptimize(offsets.data());
    auto t4 = std::chrono::steady_clock::now();
    viewTrack += std::chrono::duration<double>(t1 - t0).count();
    viewPlain += std::chrono::duration<double>(t2 - t1).count();
    placeTrack += std::chrono::duration<double>(t3 - t2).count();
    placePlain += std::chrono::duration<double>(t4 - t3).count();
  }
  state.counters["inview_over_plain"] = viewTrack / viewPlain;
  state.counters["placement_over_plain"] = placeTrack / placePlain;
}
BENCHMARK(BM_RunTrackFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

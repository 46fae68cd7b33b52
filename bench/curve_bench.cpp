// The ten samples of a link curve: the straight-line sampler against a loop that evaluates the same
// cubic by Horner's rule at t = k / 9. The counter "sample10_over_loop" is the sampler's time over
// the loop's.
#include "zBenchTime.h"
#include "engine/ui/zUICurve.h"

#include <benchmark/benchmark.h>

namespace {

void zBenchLoopSample(const zSCurveCoeffs& coeffs, zSCurveSamples& out) {
  const zFloat* c = coeffs.m_af;
  for (int k = 0; k < 10; ++k) {
    const zFloat t = zFloat(k) / 9.0f;
    out.m_af[2 * k] = ((c[6] * t + c[4]) * t + c[2]) * t + c[0];
    out.m_af[2 * k + 1] = ((c[7] * t + c[5]) * t + c[3]) * t + c[1];
  }
}

void BM_CurveSample10(benchmark::State& state) {
  constexpr int kCurves = 4096;
  static zSCurveCoeffs coeffs[kCurves];
  for (int i = 0; i < kCurves; ++i) {
    const zFloat f = zFloat(i);
    zCurveCoeffsCatmullRom(coeffs[i], {f, 0}, {f + 1, 2}, {f + 40, 30}, {f + 41, 31});
  }
  zSCurveSamples out;
  double straight = 0, loop = 0;
  for (auto _ : state) {
    straight += zbench::Seconds([&] {
      for (int i = 0; i < kCurves; ++i) {
        zCurveSample10(coeffs[i], out);
        benchmark::DoNotOptimize(out);
      }
    });
    loop += zbench::Seconds([&] {
      for (int i = 0; i < kCurves; ++i) {
        zBenchLoopSample(coeffs[i], out);
        benchmark::DoNotOptimize(out);
      }
    });
  }
  state.counters["sample10_over_loop"] = loop > 0 ? straight / loop : 0;
}
BENCHMARK(BM_CurveSample10);

}  // namespace

BENCHMARK_MAIN();

// Refilling the colour pick dialog's 256 x 256 plane for a new strip value, as the strip drag does
// on every move, against copying a plane computed beforehand into the same pixels with memcpy (the
// least a refill can cost). Each iteration times both in turn with a new strip value; the counter
// "refill_over_memcpy" is the refill's time over the copy's.
#include "zBenchTime.h"
#include "engine/ui/zUIColorPick.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr size_t kPlaneBytes = 256 * 256 * 4;

void BM_RefillPlane(benchmark::State& state) {
  std::vector<zUInt8> locked(kPlaneBytes), precomputed(kPlaneBytes);
  zFillColorPickPlane(precomputed.data(), 0.5f, true);
  double refill = 0, copy = 0;
  int step = 0;
  for (auto _ : state) {
    const zFloat value = zFloat(step++ % 256) / 255.0f;
    refill += zbench::Seconds([&] { zFillColorPickPlane(locked.data(), value, true); });
    benchmark::DoNotOptimize(locked.data());
    copy += zbench::Seconds([&] { std::memcpy(locked.data(), precomputed.data(), kPlaneBytes); });
    benchmark::DoNotOptimize(locked.data());
    benchmark::ClobberMemory();
  }
  state.counters["refill_over_memcpy"] = copy > 0 ? refill / copy : 0;
}
BENCHMARK(BM_RefillPlane)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

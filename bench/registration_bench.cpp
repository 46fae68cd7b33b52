// Start-up registration of the renderer's units against the main unit's list in the same run: the
// queued getters are run one by one (building each class, its callbacks and its child link), then
// each class's static constructor (labels, icons, versions and members). The counters are the mean
// time per class of each list, and "renderer_over_main_per_class" the renderer's over the main
// unit's. Registration happens once per process, so the benchmark runs one iteration; run it with
// --benchmark_repetitions for a spread.
#include "zBenchTime.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaMember.h"
#include "reflect/zMainUnitTypes.h"
#include "reflect/zRendererUnitTypes.h"

#include <benchmark/benchmark.h>

#include <set>

namespace {

#define Z_BENCH_COUNT_ROW(T) +1
#define Z_BENCH_COUNT_LATER(T)
// The built-in types come first in the queue, then the main unit's built rows; the renderer's
// units' built rows are the last of the queue.
constexpr zUInt kBuiltinTypes = 19;
constexpr zUInt kMainRows = 0 Z_MAIN_UNIT_CLASSES(Z_BENCH_COUNT_ROW, Z_BENCH_COUNT_LATER);
constexpr zUInt kRendererRows = 0 Z_RENDERER_UNIT_CLASSES(Z_BENCH_COUNT_ROW, Z_BENCH_COUNT_LATER)
    Z_RENDER_LAYER_UNIT_CLASSES(Z_BENCH_COUNT_ROW, Z_BENCH_COUNT_LATER) Z_GL_MODULE_UNIT_CLASSES(Z_BENCH_COUNT_ROW, Z_BENCH_COUNT_LATER);
#undef Z_BENCH_COUNT_ROW
#undef Z_BENCH_COUNT_LATER

void BM_RegistrationPerClass(benchmark::State& state) {
  for (auto _ : state) {
    zCMetaClassLister& lister = zCMetaClassLister::Get();
    const zCTArray<zFnMetaClassGetter>& pending = lister.GetPendingGetters();
    const zUInt count = pending.GetCount();
    if (count < kBuiltinTypes + kMainRows + kRendererRows) {
      state.SkipWithError("the program's queue is not in this process");
      return;
    }
    std::set<const zCMetaClass*> main, renderer;
    double mainSeconds = 0.0, rendererSeconds = 0.0;
    for (zUInt i = 0; i < count; ++i) {
      zCMetaClass* meta = nullptr;
      const double seconds = zbench::Seconds([&] { meta = pending[i](); });
      if (i >= kBuiltinTypes && i < kBuiltinTypes + kMainRows) {
        mainSeconds += seconds;
        main.insert(meta);
      } else if (i >= count - kRendererRows) {
        rendererSeconds += seconds;
        renderer.insert(meta);
      }
    }
    lister.InitializeRegisteredMetaClasses();
    // The static constructors as the start-up pass runs them, timed one by one.
    const zCTArray<zCMetaClass*>& classes = lister.GetClasses();
    for (zUInt i = 0; i < classes.GetCount(); ++i) {
      zFnStaticConstructor staticConstructor = lister.GetStaticConstructor(i);
      if (!staticConstructor) continue;
      zCurrentMemberGroup().Clear();
      const double seconds = zbench::Seconds([&] { staticConstructor(classes[i]); });
      if (main.count(classes[i])) mainSeconds += seconds;
      else if (renderer.count(classes[i])) rendererSeconds += seconds;
    }
    zCurrentMemberGroup().Clear();
    const double mainPerClass = mainSeconds / double(main.size());
    const double rendererPerClass = rendererSeconds / double(renderer.size());
    state.counters["main_ns_per_class"] = mainPerClass * 1e9;
    state.counters["renderer_ns_per_class"] = rendererPerClass * 1e9;
    state.counters["renderer_over_main_per_class"] = rendererPerClass / mainPerClass;
  }
}
BENCHMARK(BM_RegistrationPerClass)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

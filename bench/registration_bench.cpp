// Start-up registration of the renderer's units and of the game unit against the main unit's list
// in the same run: the queued getters are run one by one (building each class, its callbacks and
// its child link), then each class's static constructor (labels, icons, versions and members). The
// counters are the mean time per class of each list, "renderer_over_main_per_class" the renderer's
// over the main unit's and "game_over_main_per_class" the game unit's over the main unit's. The
// game unit's time holds all its entries, the re-queued pointer base's among them, and is shared
// among the classes and composite types its entries build. Registration happens once per process,
// so the benchmark runs one iteration; run it with --benchmark_repetitions for a spread.
#include "zBenchTime.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaMember.h"
#include "reflect/zGameUnitTypes.h"
#include "reflect/zMainUnitTypes.h"
#include "reflect/zRendererUnitTypes.h"

#include <benchmark/benchmark.h>

#include <set>

namespace {

#define Z_BENCH_COUNT_ROW(T) +1
#define Z_BENCH_COUNT_LATER(T)
#define Z_BENCH_COUNT_ROW_OF(KIND, T) +1
#define Z_BENCH_COUNT_LATER_OF(KIND, T)
// The built-in types come first in the queue, then the main unit's built rows; the renderer's
// units' built rows come just before the game unit's landed entries, the last of the queue.
constexpr zUInt kBuiltinTypes = 19;
constexpr zUInt kMainRows = 0 Z_MAIN_UNIT_CLASSES(Z_BENCH_COUNT_ROW, Z_BENCH_COUNT_LATER);
constexpr zUInt kRendererRows = 0 Z_RENDERER_UNIT_CLASSES(Z_BENCH_COUNT_ROW, Z_BENCH_COUNT_LATER)
    Z_RENDER_LAYER_UNIT_CLASSES(Z_BENCH_COUNT_ROW, Z_BENCH_COUNT_LATER) Z_GL_MODULE_UNIT_CLASSES(Z_BENCH_COUNT_ROW, Z_BENCH_COUNT_LATER);
constexpr zUInt kGameEntries =
    0 Z_GAME_UNIT_TYPES(Z_BENCH_COUNT_ROW, Z_BENCH_COUNT_LATER, Z_BENCH_COUNT_ROW_OF, Z_BENCH_COUNT_LATER_OF);
#undef Z_BENCH_COUNT_ROW
#undef Z_BENCH_COUNT_LATER
#undef Z_BENCH_COUNT_ROW_OF
#undef Z_BENCH_COUNT_LATER_OF

void BM_RegistrationPerClass(benchmark::State& state) {
  for (auto _ : state) {
    zCMetaClassLister& lister = zCMetaClassLister::Get();
    const zCTArray<zFnMetaClassGetter>& pending = lister.GetPendingGetters();
    const zUInt count = pending.GetCount();
    if (count < kBuiltinTypes + kMainRows + kRendererRows + kGameEntries) {
      state.SkipWithError("the program's queue is not in this process");
      return;
    }
    const zUInt firstGame = count - kGameEntries;
    std::set<const zCMetaClass*> main, renderer, game;
    double mainSeconds = 0.0, rendererSeconds = 0.0, gameSeconds = 0.0;
    for (zUInt i = 0; i < count; ++i) {
      zCMetaClass* meta = nullptr;
      const zUInt builtBefore = lister.GetClasses().GetCount();
      const double seconds = zbench::Seconds([&] { meta = pending[i](); });
      if (i >= kBuiltinTypes && i < kBuiltinTypes + kMainRows) {
        mainSeconds += seconds;
        main.insert(meta);
      } else if (i >= firstGame - kRendererRows && i < firstGame) {
        rendererSeconds += seconds;
        renderer.insert(meta);
      } else if (i >= firstGame) {
        // A re-queued class finds itself built: its lookup is the game's cost, not a class of its own.
        gameSeconds += seconds;
        if (lister.GetClasses().GetCount() > builtBefore) game.insert(meta);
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
      else if (game.count(classes[i])) gameSeconds += seconds;
    }
    zCurrentMemberGroup().Clear();
    const double mainPerClass = mainSeconds / double(main.size());
    const double rendererPerClass = rendererSeconds / double(renderer.size());
    state.counters["main_ns_per_class"] = mainPerClass * 1e9;
    state.counters["renderer_ns_per_class"] = rendererPerClass * 1e9;
    state.counters["renderer_over_main_per_class"] = rendererPerClass / mainPerClass;
    if (!game.empty()) {
      const double gamePerClass = gameSeconds / double(game.size());
      state.counters["game_classes"] = double(game.size());
      state.counters["game_ns_per_class"] = gamePerClass * 1e9;
      state.counters["game_over_main_per_class"] = gamePerClass / mainPerClass;
    }
  }
}
BENCHMARK(BM_RegistrationPerClass)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

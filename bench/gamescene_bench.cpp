// A game scene's frame against the plain walk it replaces: 10,000 objects of which 1,000 need
// updates. The scene visits only the update list it built at start; the alternative visits all
// 10,000 and asks each whether it needs an update. The counter "scene_over_plainloop" is scene
// time / plain-loop time, both measured in the same run.
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kObjects = 10000;
constexpr int kEvery = 10;  // one object in ten needs updates

class zCBenchGo : public zCGameObject {
 public:
  void Update(const zSTimePair* time) override { m_fSum += time->m_fDt; }
  float m_fSum = 0.0f;
};

void BM_SceneUpdate(benchmark::State& state) {
  zCGameLevel level;
  std::vector<std::unique_ptr<zCBenchGo>> objects;
  for (int i = 0; i < kObjects; ++i) {
    objects.push_back(std::make_unique<zCBenchGo>());
    objects.back()->m_bNeedsUpdate = i % kEvery == 0;
    level.m_vpGos.Append(objects.back().get());
  }
  zCGameScene scene;
  scene.AddLevel(&level, false);
  scene.Start();
  const zSTimePair pair{0.016f, 0.0f};
  double sceneTime = 0, plainTime = 0;
  for (auto _ : state) {
    sceneTime += zbench::Seconds([&] { scene.Update(&pair); });
    plainTime += zbench::Seconds([&] {
      const zCGoArray& all = level.m_vpGos;
      for (zUInt32 i = 0; i < all.GetCount(); ++i) {
        if (all[i]->NeedsUpdate()) all[i]->Update(&pair);
      }
    });
  }
  scene.Stop();
  scene.RemoveLevel(&level);
  level.m_vpGos.Clear();
  state.counters["scene_over_plainloop"] = sceneTime / plainTime;
}
BENCHMARK(BM_SceneUpdate);

}  // namespace

BENCHMARK_MAIN();

// One scene frame of 1,000 follow-path components, stepped through their class's shared per-scene
// updater, against a plain loop that advances 1,000 distances over the same polylines with the same
// step and places the points there. The counter "updater_over_plainloop" is updater time /
// plain-loop time, both measured in the same run.
#include "engine/components/zGoCptFollowPath.h"
#include "engine/components/zGoCptSharedUpdater.h"

#include "common/math/zPath.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zPosRotGo.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kComponents = 1000;

void BuildFollowPathBenchRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCVec3),       Z_META_ANNOUNCE(zCQuaternion),
      Z_META_ANNOUNCE(zCMatrix4),      Z_META_ANNOUNCE(zCLine3d),     Z_META_ANNOUNCE(zCGoComponent),
      Z_META_ANNOUNCE(zCGoCptFollowPath),
  };
  zbench::BuildRegistry(kRows);
}

// The same travel as the component, looping and turning back, over one path.
struct zSPlainTraveller {
  const zCPointList* m_pPoints;
  zFloat m_fLength;
  zFloat m_fSpeed;
  zFloat m_fDistance = 0.0f;
  zInt32 m_iDirection = 1;
  zCVec3 m_v3Position;
};

void BM_FollowPathFrame(benchmark::State& state) {
  BuildFollowPathBenchRegistry();
  zCGameScene scene;
  std::vector<std::unique_ptr<zCPosRotGo>> owners;
  std::vector<std::unique_ptr<zCGoCptFollowPath>> components;
  std::vector<zSPlainTraveller> plain;
  for (int i = 0; i < kComponents; ++i) {
    owners.push_back(std::make_unique<zCPosRotGo>());
    components.push_back(std::make_unique<zCGoCptFollowPath>());
    zCGoCptFollowPath& component = *components.back();
    // Eight points per path, each path its own, so that the walk along the segments is measured.
    component.m_oPath.Clear();
    for (int p = 0; p < 8; ++p) component.m_oPath.AddPoint(zCVec3(zFloat(p), zFloat((p * 7 + i) % 5), zFloat(i % 3)));
    component.SetSpeed(1.0f + 0.01f * zFloat(i));
    owners.back()->m_pScene = &scene;
    owners.back()->AddComponent("path"_zl, &component);
    owners.back()->Register();
  }
  for (const auto& component : components) {
    plain.push_back({&component->m_oPath.GetPoints(), zPathGetLength(component->m_oPath.GetPoints()), component->GetSpeed(), 0.0f, 1, zCVec3()});
  }
  // The updater alone: the scene's other updaters (its graph, its call scheduler) are no part of
  // what is compared.
  zIFrameUpdater* updater = zTGoCptSharedUpdater<zCGoCptFollowPath, &zCGoCptFollowPath::Advance>::Find(scene);
  if (!updater) std::abort();
  zSTimePair time{0.016f, 0.0f};
  double updaterTime = 0, plainTime = 0;
  for (auto _ : state) {
    time.m_fTime += time.m_fDt;
    updaterTime += zbench::Seconds([&] { updater->Update(&time); });
    plainTime += zbench::Seconds([&] {
      for (zSPlainTraveller& t : plain) {
        t.m_fDistance = zFloat(double(t.m_fDistance) + double(t.m_fSpeed) * double(time.m_fDt) * double(t.m_iDirection));
        if ((t.m_fDistance <= 0.0f && t.m_iDirection == -1) || (t.m_fDistance >= t.m_fLength && t.m_iDirection == 1))
          t.m_iDirection = -t.m_iDirection;
        t.m_fDistance = std::clamp(t.m_fDistance, 0.0f, t.m_fLength);
        zPathGetPointAtDistance(*t.m_pPoints, t.m_v3Position, t.m_fDistance);
      }
    });
    benchmark::DoNotOptimize(plain[0].m_v3Position);
    benchmark::DoNotOptimize(components[0]->GetCurrentPosition());
  }
  for (auto& owner : owners) owner->Unregister();
  state.counters["updater_over_plainloop"] = updaterTime / plainTime;
}
BENCHMARK(BM_FollowPathFrame);

}  // namespace

BENCHMARK_MAIN();

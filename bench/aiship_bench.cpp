// One world step of 50 AI ships that follow their paths with arrive and separation, their
// neighbours found over the run's positioning tree, against the same fleet whose separation comes
// from neighbours found by a scan of every ship's node, timed in turns in the same run. Counter
// "tree_over_scan": tree step time / scan step time. A step is every ship's update and the scene's
// deferred calls; the scan fleet's ships steer with their own separation switched off and the same
// separation is computed for each of them from the scanned neighbours before the step, so that both
// fleets do the same work but for the neighbour search.
#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameScene.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhSpawn.h"
#include "game/run/zVhSpawnData.h"
#include "game/run/zVhSteering.h"
#include "game/ship/zVhAIShip.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipSettings.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kShips = 50;

struct zSFleet {
  explicit zSFleet(bool bTree) : m_bTree(bTree) {
    library.m_apShipHexes[0].Bind(&hex, 0);
    library.m_pScene = &scene;
    manager.m_pScene = &scene;
    manager.m_pLibrary = &library;
    for (zCVhGlobalPositioningNode& root : manager.m_aoFactionRoots) zCVhGlobalPositioningNode::AddChild(&manager.m_oWorldRoot, &root);
    spawn.m_pLibrary = &library;
    spawn.LinkToRunManager(manager);
    design.m_oShipShape.m_oGrid.SetSize(zCUInt2(1, 1));
    design.m_oShipShape.m_oGrid.GetCell(0, 0).m_iHexLibraryIndex = 0;
    separation.m_fWeight = 1.0f;
    separation.m_fRadius = 8.0f;
    separation.m_bFullCircle = true;
    design.m_oSeparationDef.m_fRadius = separation.m_fRadius;
    design.m_oSeparationDef.m_bFullCircle = true;
    design.m_oSeparationDef.m_fWeight = bTree ? 1.0f : 0.0f;
    for (int i = 0; i < kShips; ++i) {
      const zCVec3 start(zFloat(i % 10) * 6.0f - 27.0f, 0.0f, zFloat(i / 10) * 6.0f);
      paths.push_back(std::make_unique<zCVhSpawnData>());
      for (zFloat z : {0.0f, 400.0f}) {
        zCVhWaypoint point;
        point.m_v3Position = start + zCVec3(0.0f, 0.0f, z);
        point.m_fSpeed = 3.0f;
        paths[i]->m_aPath.Append(point);
      }
      ships.push_back(static_cast<zCVhAIShip*>(spawn.SpawnShip(design, start, paths[i].get(), i % 3, false)));
    }
  }
  ~zSFleet() {
    spawn.ReleaseFromRun();
    for (zCVhGlobalPositioningNode& root : manager.m_aoFactionRoots) zCVhGlobalPositioningNode::Unlink(&root, root.m_pParent);
  }

  void Step(const zSTimePair& time) {
    if (!m_bTree) {
      // The same force from a scan of every ship: the ones within the radius are the neighbours.
      for (zCVhAIShip* ship : ships) {
        zCVhSteeringNeighbours near;
        const zCVec3& at = ship->m_oPositioningNode.m_v3Position;
        for (zCVhAIShip* other : ships) {
          if (other != ship && (other->m_oPositioningNode.m_v3Position - at).GetNorm() <= separation.m_fRadius)
            near.Append(&other->m_oPositioningNode);
        }
        benchmark::DoNotOptimize(zVhSteerSeparation(near, ship->m_oPositioningNode, separation));
      }
    }
    manager.UpdateShips(time);
    scene.FlushDeferredCalls();
  }

  bool m_bTree;
  zCGameScene scene;
  zCVhLibraryGo library;
  zCVhRunManager manager;
  zCVhSpawn spawn;
  zCVhShipHexGo hex;
  zCVhAIShipSettings design;
  zCVhSteeringDef separation;
  std::vector<std::unique_ptr<zCVhSpawnData>> paths;
  std::vector<zCVhAIShip*> ships;
};

void BM_AIShipFleetStep(benchmark::State& state) {
  benchmark::DoNotOptimize(zCVhShipHexGo::GetStaticMetaClass());
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zSFleet tree(true), scan(false);
  if (tree.ships.size() != kShips || scan.ships.size() != kShips || !tree.ships[0]) {
    state.SkipWithError("a fleet lacks ships");
    return;
  }
  const zSTimePair time{1.0f / 60.0f, 0.0f};
  double treeTime = 0, scanTime = 0;
  for (auto _ : state) {
    treeTime += zbench::Seconds([&] { tree.Step(time); });
    scanTime += zbench::Seconds([&] { scan.Step(time); });
  }
  if (tree.ships[0]->m_v3Position.m_fZ <= 0.0f) state.SkipWithError("the ships did not move");
  state.counters["tree_over_scan"] = treeTime / scanTime;
}
BENCHMARK(BM_AIShipFleetStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

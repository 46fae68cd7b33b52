// A frame of 200 starfighters in 10 groups over a field of 5 hostile ships of 30 hexes: each fighter's target
// search and flocking forces with candidates and neighbours found over the run's positioning tree
// (what the fighters run), measured in the same run against the same scoring and forces with the
// candidates and neighbours found by a linear scan of every hex and every fighter. Counters:
// "frame_us" per tree frame, "scan_frame_us" per scan frame, and "tree_over_scan", the tree
// frame's time over the scan frame's.
#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameScene.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhStarfighterEntity.h"
#include "game/run/zVhSteering.h"
#include "game/ship/zVhLibraryGo.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kGroups = 10;
constexpr int kFightersPerGroup = 20;
constexpr int kShips = 5;
// This is the total over all ships, not a count per ship: the constructor puts kHexes / kShips =
// 150 / 5 = 30 on each. The division is in whole numbers, so a total that kShips does not divide
// would lose its remainder.
constexpr int kHexes = 150;
constexpr float kHalfField = 100.0f;

// Owns the whole scene and links its nodes into the run's positioning tree by raw pointer. The
// fighters belong to their groups; the vector here only lists them for the two frames.
struct zSSkirmish {
  zCGameScene scene;
  zCVhLibraryGo library;
  zCVhRunManager run;
  zCVhStarfighterEntityGo kind;
  std::vector<std::unique_ptr<zCVhRunEntityGroup>> groups;
  std::vector<zCVhStarfighterEntity*> fighters;
  std::vector<std::unique_ptr<zCVhGlobalPositioningNode>> ships, hexes;

  zSSkirmish() {
    zCVhStarfighterEntityGo::GetStaticMetaClass();
    zCMetaClassLister::Get().InvokeStaticConstructors();
    run.m_pScene = &scene;
    run.m_pLibrary = &library;
    // Whatever is added under a faction's root below is reached from the world root through this
    // link.
    for (zCVhGlobalPositioningNode& root : run.m_aoFactionRoots) zCVhGlobalPositioningNode::AddChild(&run.m_oWorldRoot, &root);
    zCVhStarfighterEntitySettings& s = kind.m_oSettings;
    s.m_oCollisionSettings.m_fRadius = 1.0f;
    s.m_oSeparationDef.m_fRadius = 4.0f;
    s.m_oShipSeparationDef.m_fRadius = 10.0f;
    s.m_oCohesionDef.m_fRadius = 12.0f;
    s.m_oAlignementDef.m_fRadius = 12.0f;
    // Slot 0 is the index that the spawn call below passes.
    library.m_apRunEntities[0].Bind(&kind, 0);
    // The seed is fixed, so each skirmish of the same build gets the same layout and its timings
    // can be compared.
    std::mt19937 random(17);
    std::uniform_real_distribution<float> place(-kHalfField, kHalfField), offset(-8.0f, 8.0f);
    for (int g = 0; g < kGroups; ++g) {
      auto group = std::make_unique<zCVhRunEntityGroup>(nullptr);
      group->m_iFaction = 2;
      group->m_pRunManager = &run;
      // The fighters' groups hang under faction 2 and the ships under faction 1, which puts them
      // on different sides of the tree.
      zCVhGlobalPositioningNode::AddChild(run.GetFactionRoot(2), &group->m_aoPositioningNodes[0]);
      const zCVec3 centre(place(random), 0.0f, place(random));
      group->SetPosition(centre);
      for (int i = 0; i < kFightersPerGroup; ++i) {
        const zCVec3 at = centre + zCVec3(offset(random), 0.0f, offset(random));
        auto* fighter = static_cast<zCVhStarfighterEntity*>(zVhSpawnRunEntity(run, 0, *group, at, zCVec3(0.0f, 0.0f, 1.0f)));
        fighter->SwitchState(&zCVhRunEntity::StateAlive);
        fighter->m_v3Velocity = zCVec3(offset(random), 0.0f, offset(random));
        // Neither frame calls Update, so this is the only one the benchmark itself makes for a
        // fighter, after its state and velocity are set.
        fighter->Update({0.0f, 0.0f});
        fighters.push_back(fighter);
      }
      // Moving the pointer leaves the group at its address, so the node linked into the tree above
      // stays valid; the same holds for the ships and hexes below.
      groups.push_back(std::move(group));
    }
    // The hexes on five ships, whose nodes bound them, as the run's ships hold theirs.
    std::uniform_real_distribution<float> onShip(-6.0f, 6.0f);
    for (int k = 0; k < kShips; ++k) {
      auto ship = std::make_unique<zCVhGlobalPositioningNode>();
      ship->m_iKind = 0;
      ship->m_bHasPosition = ship->m_bHasRadius = true;
      ship->m_v3Position = zCVec3(place(random), 0.0f, place(random));
      ship->m_fRadius = 9.0f;
      zCVhGlobalPositioningNode::AddChild(run.GetFactionRoot(1), ship.get());
      for (int i = 0; i < kHexes / kShips; ++i) {
        auto hex = std::make_unique<zCVhGlobalPositioningNode>();
        hex->m_iKind = 1;
        hex->m_bHasPosition = hex->m_bHasRadius = true;
        hex->m_v3Position = ship->m_v3Position + zCVec3(onShip(random), 0.6f, onShip(random));
        hex->m_fRadius = 1.0f;
        zCVhGlobalPositioningNode::AddChild(ship.get(), hex.get());
        hexes.push_back(std::move(hex));
      }
      ships.push_back(std::move(ship));
    }
    // Each group's node stands where the group is, as the group's frame puts it.
    for (auto& group : groups) {
      group->m_aoPositioningNodes[0].m_bHasPosition = true;
      group->m_aoPositioningNodes[0].m_v3Position = group->GetPosition();
    }
  }
  ~zSSkirmish() {
    // The body runs before the members are destroyed, so each node leaves the tree while its
    // parent still exists: hexes before ships, groups before faction roots. Without this the tree
    // would keep pointers to freed nodes.
    for (auto& hex : hexes) zCVhGlobalPositioningNode::Unlink(hex.get(), hex->m_pParent);
    for (auto& ship : ships) zCVhGlobalPositioningNode::Unlink(ship.get(), ship->m_pParent);
    for (auto& group : groups) {
      group->DestroyAllEntities();
      zCVhGlobalPositioningNode::Unlink(&group->m_aoPositioningNodes[0], group->m_aoPositioningNodes[0].m_pParent);
    }
    for (zCVhGlobalPositioningNode& root : run.m_aoFactionRoots) zCVhGlobalPositioningNode::Unlink(&root, &run.m_oWorldRoot);
  }

  static zCVec3 Forward(const zCVhStarfighterEntity& fighter) {
    zCVec3 f;
    zCQuaternion::GetAxisZ(fighter.GetRotation(), f);
    return f;
  }

  zCVec3 TreeFrame() {
    zCVec3 sum;
    for (zCVhStarfighterEntity* fighter : fighters) {
      // Hits are counted in the sum's Y, so that the search's result flows into the returned value
      // along with the forces.
      if (fighter->FindTarget(fighter->m_v3Position, Forward(*fighter))) sum.m_fY += 1.0f;
      sum += fighter->ComputeSteeringForces();
    }
    return sum;
  }

  // Every node of the list within the reach of the point (surface to point), the own one left out.
  static void Scan(const std::vector<const zCVhGlobalPositioningNode*>& nodes, const zCVhGlobalPositioningNode& self,
                   zFloat reach, zCVhGlobalPositioningNode::zCNodeArray& out) {
    // The caller hands in the same array for scan after scan, so the former matches must go first.
    out.Clear();
    for (const zCVhGlobalPositioningNode* node : nodes) {
      // The node's own radius extends the reach: with a reach of 5, a hex of radius 1 is taken
      // when its centre is nearer than 6. The test is strict, so exactly 6 is out.
      if (node != &self && zCVec3::Distance(node->m_v3Position, self.m_v3Position) < reach + node->m_fRadius)
        out.Append(const_cast<zCVhGlobalPositioningNode*>(node));
    }
  }

  zCVec3 ScanFrame() {
    const zCVhStarfighterEntitySettings& s = kind.m_oSettings;
    // Hexes are kept apart from ships and fighters because only hexes are candidates for a target.
    // Both lists are rebuilt in every call, and that cost counts as scan time.
    std::vector<const zCVhGlobalPositioningNode*> targets, bodies;
    for (auto& hex : hexes) targets.push_back(hex.get());
    for (auto& ship : ships) bodies.push_back(ship.get());
    for (zCVhStarfighterEntity* fighter : fighters) bodies.push_back(&fighter->m_oPositioningNode);
    zCVec3 sum;
    zCVhGlobalPositioningNode::zCNodeArray found;
    // Each fighter goes through the 150 targets twice and the 205 bodies three times, which makes
    // 915 nodes visited, or 183,000 per frame for 200 fighters.
    for (zCVhStarfighterEntity* fighter : fighters) {
      const zCVhGlobalPositioningNode& self = fighter->m_oPositioningNode;
      Scan(targets, self, s.m_fShootRange + self.m_fRadius, found);
      if (fighter->PickTarget(found, fighter->m_v3Position, Forward(*fighter))) sum.m_fY += 1.0f;
      Scan(bodies, self, s.m_oSeparationDef.m_fRadius + self.m_fRadius, found);
      sum += zVhSteerSeparation(found, self, s.m_oSeparationDef);
      // Separation is summed over two scans, since the bodies hold the ships but not their hexes.
      Scan(targets, self, s.m_oSeparationDef.m_fRadius + self.m_fRadius, found);
      sum += zVhSteerSeparation(found, self, s.m_oSeparationDef);
      Scan(bodies, self, s.m_oCohesionDef.m_fRadius + self.m_fRadius, found);
      sum += zVhSteerCohesion(found, s.m_oCohesionDef, self);
      Scan(bodies, self, s.m_oAlignementDef.m_fRadius + self.m_fRadius, found);
      sum += zVhSteerAlignment(found, s.m_oAlignementDef, self);
    }
    return sum;
  }
};

void BM_StarfighterFrame(benchmark::State& state) {
  zSSkirmish skirmish;
  double treeTime = 0, scanTime = 0;
  // Both frames run in every iteration, so a change in the machine's speed falls on both. The
  // library's own time covers the pair; only the counters tell them apart.
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(skirmish.TreeFrame());
    treeTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(skirmish.ScanFrame());
    scanTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["frame_us"] = 1e6 * treeTime / double(state.iterations());
  state.counters["scan_frame_us"] = 1e6 * scanTime / double(state.iterations());
  // Both sums span the same iterations, so the count cancels out: 0.2 s against 0.8 s gives 0.25,
  // and a value below 1 means the tree is faster.
  state.counters["tree_over_scan"] = treeTime / scanTime;
}
// The unit applies to the library's own time column; the counters stay in microseconds.
BENCHMARK(BM_StarfighterFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Two frames of what a run shows over the player's ship and reads under the pointer, each measured
// in the same run against a named alternative:
// - the gauges and indicators of a 200-hex player ship (life arc, second gauge, action and power
//   indicators of every hex, which build four arcs a hex), against the bare BuildArc calls they make:
//   "gauges_over_arcs";
// - the pointer's hover and magnet among 300 bonuses and 50 groups, found through the positioning
//   trees, against finding the same candidates by a linear scan of every node: "hover_over_scan".
#include "common/reflection/zMetaClassLister.h"
#include "engine/render/zMeshBuffer.h"
#include "game/run/zVhBonus.h"
#include "game/run/zVhBonusManager.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/ship/zVhHexGauges.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipSettings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kHexes = 200;
constexpr int kBonuses = 300;
constexpr int kGroups = 50;
constexpr float kHalfField = 30.0f;
constexpr zUInt32 kBufferOptions = 5;

void NewBuffer(zCVhManualMesh& mesh) {
  zGetMeshBuffer(mesh.m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()),
                 kBufferOptions);
}

void StartClasses() {
  zCMeshBuffer::GetStaticMetaClass();
  zCVhBonus::GetStaticMetaClass();
  zCVhShipHex::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// A player ship's hexes standing active at 40% life, their four gauge meshes holding buffers.
struct zSHexFrame {
  zCVhRunManager run;
  zCVhShipSettings design;
  std::unique_ptr<zCVhShip> ship;
  zCVhShipHexSettings settings;
  std::vector<std::unique_ptr<zCVhShipHex>> hexes;
  zCVhManualMesh bare[4];

  zSHexFrame() {
    ship = std::make_unique<zCVhShip>(&design);
    ship->m_iFaction = 1;
    ship->m_pRunManager = &run;
    settings.m_fStructurePoint = 100.0f;
    for (int i = 0; i < kHexes; ++i) {
      auto hex = std::make_unique<zCVhShipHex>(&settings);
      hex->m_pShip = ship.get();
      hex->m_oStateMain = &zCVhShipHex::StateActive;
      hex->m_fLife = 40.0f;
      hex->m_iActionState = i % 4 == 0 ? zCVhShipHex::kActionRepair : zCVhShipHex::kActionNone;
      for (zCVhManualMesh* mesh : {&hex->m_oLifeMesh, &hex->m_oLifeBackMesh, &hex->m_oSecondaryGaugeMesh,
                                   &hex->m_oSecondaryGaugeBackMesh}) {
        NewBuffer(*mesh);
      }
      hexes.push_back(std::move(hex));
    }
    for (zCVhManualMesh& mesh : bare) NewBuffer(mesh);
  }
  ~zSHexFrame() {
    for (auto& hex : hexes) {
      hex->m_oStateMain = nullptr;
      hex->m_pShip = nullptr;
    }
  }

  void Frame(const zSTimePair& time) {
    const zCColor blue(0.0f, 0.5f, 1.0f, 1.0f);
    for (auto& hex : hexes) {
      hex->UpdateLifeGauge(false);
      hex->UpdateSecondaryGauge(blue, 0.4f);
      hex->UpdateActionIndicator(time);
      hex->UpdatePowerIndicator();
    }
  }

  // The same four arcs a hex, built straight into one set of meshes.
  void BareArcs() {
    const zCColor green(0.0f, 1.0f, 0.0f, 1.0f);
    for (int i = 0; i < kHexes; ++i) {
      const zSVhHexArcs life = zVhHexLifeArcs(0.4f, 1.5f, 0.0f, false);
      const zCVec3 centre(0.0f, 0.8f, 0.0f);
      bare[0].BuildArc(centre, 1.0f, life.m_fFrom, life.m_fSplit, 0.3f, 64, 1.0f, 0.0f, 0.0f, 0.0f, green);
      bare[1].BuildArc(centre, 1.0f, life.m_fSplit, life.m_fTo, 0.3f, 64, 1.0f, 0.0f, 0.0f, 0.0f, green);
      bare[2].BuildArc(centre, 1.0f, life.m_fFrom, life.m_fSplit, 0.3f, 64, 1.0f, 0.0f, 0.0f, 0.0f, green);
      bare[3].BuildArc(centre, 1.0f, life.m_fSplit, life.m_fTo, 0.3f, 64, 1.0f, 0.0f, 0.0f, 0.0f, green);
    }
  }
};

void BM_HexGaugesFrame(benchmark::State& state) {
  StartClasses();
  zSHexFrame frame;
  const zSTimePair time{1.0f / 60.0f, 0.0f};
  double gaugeTime = 0, arcTime = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    frame.Frame(time);
    benchmark::ClobberMemory();
    gaugeTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    frame.BareArcs();
    benchmark::ClobberMemory();
    arcTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["frame_us"] = 1e6 * gaugeTime / double(state.iterations());
  state.counters["arcs_frame_us"] = 1e6 * arcTime / double(state.iterations());
  state.counters["gauges_over_arcs"] = gaugeTime / arcTime;
}
BENCHMARK(BM_HexGaugesFrame)->Unit(benchmark::kMillisecond);

// 300 bonuses under the bonus manager and 50 groups' entities under the hostile faction's root,
// spread over a 60 x 60 field.
struct zSPointerField {
  zCVhRunManager run;
  zCVhBonusSettings settings;
  std::vector<zCVhBonus*> bonuses;
  std::vector<std::unique_ptr<zCVhGlobalPositioningNode>> groups;
  zCVhRunPlay play;

  zSPointerField() {
    std::mt19937 random(13);
    std::uniform_real_distribution<float> place(-kHalfField, kHalfField);
    run.m_oBonusManager.m_pRunManager = &run;
    for (int i = 0; i < kBonuses; ++i) {
      zCVhBonus* bonus = settings.CreateBonus(&run.m_oBonusManager);
      bonus->m_v3Position = zCVec3(place(random), 0.0f, place(random));
      bonus->Spawn(&run.m_oBonusManager);
      run.m_oBonusManager.Add(bonus);
      bonus->m_oPositioningNode.m_v3Position = bonus->m_v3Position;
      // Caught already: the magnet looks them up but starts nothing, frame after frame; the scan below
      // stands for the same lookups (three walks of the hostile root, one of the bonuses).
      bonus->m_bMagnetized = true;
      bonuses.push_back(bonus);
    }
    for (int i = 0; i < kGroups; ++i) {
      auto node = std::make_unique<zCVhGlobalPositioningNode>();
      node->m_iKind = 4;
      node->m_bHasPosition = true;
      node->m_v3Position = zCVec3(place(random), 0.0f, place(random));
      node->m_fRadius = 1.0f;
      zCVhGlobalPositioningNode::AddChild(run.GetFactionRoot(2), node.get());
      groups.push_back(std::move(node));
    }
    play.m_pRunManager = &run;
  }
  ~zSPointerField() {
    for (auto& node : groups) zCVhGlobalPositioningNode::Unlink(node.get(), run.GetFactionRoot(2));
    run.m_oBonusManager.Clear();
  }

  void Frame(const zSVhRunInput& input) {
    play.UpdatePointerHover(input, 1.0f / 60.0f);
    play.UpdateMagnet(input);
  }

  // The same candidates by looking at every node.
  int Scan(const zCVec3& at) {
    int found = 0;
    for (int pass = 0; pass < 3; ++pass) {
      for (auto& node : groups) found += zCVec3::Distance(node->m_v3Position, at) < 3.0f + node->m_fRadius;
    }
    for (zCVhBonus* bonus : bonuses) {
      found += zCVec3::Distance(bonus->m_oPositioningNode.m_v3Position, at) < 4.0f + bonus->m_oPositioningNode.m_fRadius;
    }
    return found;
  }
};

void BM_PointerHoverFrame(benchmark::State& state) {
  StartClasses();
  zSPointerField field;
  std::mt19937 random(17);
  std::uniform_real_distribution<float> place(-kHalfField, kHalfField);
  double treeTime = 0, scanTime = 0;
  zSVhRunInput input;
  for (auto _ : state) {
    input.m_v3GroundPoint = zCVec3(place(random), 0.0f, place(random));
    auto start = std::chrono::steady_clock::now();
    field.Frame(input);
    benchmark::ClobberMemory();
    treeTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(field.Scan(input.m_v3GroundPoint));
    scanTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["frame_us"] = 1e6 * treeTime / double(state.iterations());
  state.counters["scan_frame_us"] = 1e6 * scanTime / double(state.iterations());
  state.counters["hover_over_scan"] = treeTime / scanTime;
}
BENCHMARK(BM_PointerHoverFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// A gun choosing its target among 500 hostile candidates that all stand in its arc: the weapon
// controller's FindTarget (the hostile roots' cone queries, then the scores) against the same
// scores computed in a plain loop over a std::vector of the candidates, which skips the tree. The
// counter "findtarget_over_loop" is FindTarget time / loop time, both measured in the same run.
#include "common/math/zVec.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhWeaponController.h"
#include "game/ship/zVhShip.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using zCNode = zCVhGlobalPositioningNode;

constexpr int kCandidates = 500;

struct zSAimRun {
  zCVhRunManager run;
  zCVhShip ship{nullptr};
  zCVhShipHex hex{nullptr};
  zCVhWeaponControllerSettings settings;
  zCVhWeaponController controller;
  std::vector<std::unique_ptr<zCNode>> candidates;

  zSAimRun() {
    ship.m_pRunManager = &run;
    hex.m_pShip = &ship;
    settings.m_bDetectOcclusion = false;
    controller.m_pSettings = &settings;
    controller.m_pHex = &hex;
    controller.m_iFaction = 1;
    controller.UpdateArc();
    std::mt19937 random(7);
    // Inside the arc (half-width 0.52) and between the ranges.
    std::uniform_real_distribution<float> bearing(-0.45f, 0.45f), distance(6.0f, 34.0f);
    for (int i = 0; i < kCandidates; ++i) {
      candidates.push_back(std::make_unique<zCNode>());
      zCNode* n = candidates.back().get();
      n->m_iKind = 4;
      n->m_bHasPosition = true;
      const float b = bearing(random), d = distance(random);
      n->m_v3Position = zCVec3(d * std::sin(b), 0.0f, d * std::cos(b));
      zCNode::AddChild(run.GetFactionRoot(i % 2 == 0 ? 0 : 2), n);
    }
  }
  ~zSAimRun() {
    for (auto& n : candidates) zCNode::Unlink(n.get(), n->m_pParent);
  }
};

// The scores of FindTarget for still targets, over the candidates as they are.
const zCNode* LoopBest(const zSAimRun& r, const std::vector<zCNode*>& all, zFloat& aim) {
  const zCVhWeaponControllerSettings& s = r.settings;
  const zCVhWeaponController& c = r.controller;
  const zFloat m = (c.m_fUpperLimit + c.m_fLowerLimit) * 0.5f;
  const zFloat E = s.m_fWeaponDetectionExpandRatio * (c.m_fUpperLimit - c.m_fLowerLimit) * 0.5f;
  const zFloat cosE = std::cos(E);
  const zCVec3 C = c.GetCenterDirection();
  const zCVec3 S(-C.m_fZ, 0.0f, C.m_fX);
  const zCVec3 G = c.m_oFollower.m_am4World[0].GetTranslation();
  const zCNode* best = nullptr;
  zFloat bestTotal = 0.0f;
  for (const zCNode* n : all) {
    const zFloat D = zCVec3::DistanceXZ(G, n->m_v3Position);
    if (!(s.m_fWeaponMinRange < D && D <= s.m_fWeaponMaxRange)) continue;
    zCVec3 U = n->m_v3Position - G;
    if (!U.SafeNormalize() || !(zCVec3::Dot(C, U) > cosE)) continue;
    const zFloat beta = m - std::asin(std::clamp(zCVec3::Dot(U, S), -1.0f, 1.0f));
    const zFloat total = (s.m_fWeaponMaxRange - D) / s.m_fWeaponMaxRange * s.m_fAimingDistWeight +
                         (E - std::fabs(beta)) / E * s.m_fAimingAngleToCenterWeight +
                         (2.0f * E - std::fabs(beta - c.m_fAngle)) / (2.0f * E) * s.m_fAimingAngleToCurrentWeight;
    if (!(total > bestTotal)) continue;
    bestTotal = total;
    best = n;
    aim = beta;
  }
  return best;
}

void BM_FindTarget(benchmark::State& state) {
  zSAimRun r;
  std::vector<zCNode*> all;
  for (auto& n : r.candidates) all.push_back(n.get());
  double treeTime = 0, loopTime = 0;
  for (auto _ : state) {
    zFloat distance = 0.0f, aim = 0.0f, lead = 0.0f, loopAim = 0.0f;
    auto start = std::chrono::steady_clock::now();
    const zCNode* found = r.controller.FindTarget(distance, aim, lead, 100.0f);
    treeTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    const zCNode* looped = LoopBest(r, all, loopAim);
    loopTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(looped);
    if (found != looped) state.SkipWithError("the loop chose another target");
  }
  state.counters["findtarget_per_s"] = double(state.iterations()) / treeTime;
  state.counters["findtarget_over_loop"] = treeTime / loopTime;
}
BENCHMARK(BM_FindTarget);

}  // namespace

BENCHMARK_MAIN();

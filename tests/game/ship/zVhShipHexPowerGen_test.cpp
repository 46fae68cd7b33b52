/*
 * Puts a power generator into a small simulated game and checks its abilities, mostly frame by
 * frame. zSPowerGenRun places the settings in the library and makes the ship; a test then readies
 * abilities, adds the generator, starts an ability through its m_oUseCall and lets time pass with
 * Frames. Some effects come within that call, such as the value of GetPowerGenerated, while
 * others, such as the power a neighbour receives, need the next frame. The ring wave is tested on
 * its own, without a ship.
 */
#include "game/ship/zVhShipHexPowerGen.h"

#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "zVhKindRun.h"

#include <gtest/gtest.h>

#include <vector>

namespace zvhpowergen_test {

// Slot numbers in the hex library. They tell the run which settings a new hex is built from.
enum : zInt32 { kPlain = 0, kGenerator = 16 };

// A player ship with a power generator at (0, 0) and plain hexes (500 structure points, one power
// needed) to feed and repair. Only the first three abilities of a hex's list are updated: each test
// readies the ones it uses (free, needing no power, 2 s) before adding the generator.
struct zSPowerGenRun : zSVhKindRun {
  zSPowerGenRun() {
    // Slot takes over the object, and settings points into it, so a test can go on changing values
    // after the hex has been added.
    settings = &Slot(kGenerator, std::make_unique<zCVhShipHexPowerGenGo>())->m_oShipHexSettings;
    plain = library.GetShipHexSettings(kPlain);
    plain->m_fStructurePoint = 500.0f;
    plain->m_uPowerNeeded = 1;
    ship = MakeShip();
  }
  void Ready(zCVhShipHexSpecialAbilitySettings& ability) {
    // Call this before setting a special duration, because it overwrites m_fDuration with 2 s.
    ability.m_bEnable = true;
    ability.m_fHexNut = 0.0f;
    ability.m_fDuration = 2.0f;
    // The generator feeds its neighbours, not itself.
    ability.m_uPower = 0;
  }
  zCVhShipHexPowerGen* AddGenerator(zInt x = 0, zInt y = 0) {
    auto* generator = Add<zCVhShipHexPowerGen>(*ship, kGenerator, x, y);
    // Runs whatever was deferred while the hex was added. Tests read the generator's working
    // state, fed cells and ability list right after this, before any frame.
    scene.FlushDeferredCalls();
    return generator;
  }
  zCVhShipHex* AddPlain(zInt x, zInt y, zFloat life) {
    zCVhShipHex* hex = Add<zCVhShipHex>(*ship, kPlain, x, y);
    // The life is set directly. Below the 500 structure points the hex counts as damaged, and the
    // difference is the most a repair can give it.
    hex->m_fLife = life;
    return hex;
  }
  void Frames(int count, zFloat dt) {
    for (int i = 0; i < count; ++i) Frame(*ship, dt);
  }

  zCVhShipHexPowerGenSettings* settings = nullptr;
  zCVhShipHexSettings* plain = nullptr;
  // As a member of the derived struct the ship is destroyed before the base's scene and library,
  // from which its hexes were made.
  std::unique_ptr<zCVhShip> ship;
};

TEST(zVhShipHexPowerGen, OverHeatRaisesThePowerAndTheGlowAndADrainStaysNegative) {
  zSPowerGenRun run;
  run.Ready(run.settings->m_oOverHeatAbilitySettings);
  auto* generator = run.AddGenerator();
  ASSERT_TRUE(generator->IsWork(&zCVhShipHex::StatePowered));
  zCVhShipHex* neighbour = run.AddPlain(1, 0, 500.0f);
  run.Frames(1, 0.1f);
  EXPECT_EQ(generator->GetPowerGenerated(), 1);
  EXPECT_EQ(neighbour->m_uPowerReceived, 1u) << "the neighbouring cells take the generator's power";
  EXPECT_TRUE(neighbour->IsWork(&zCVhShipHex::StatePowered));
  EXPECT_EQ(generator->m_fAlimTarget, run.settings->m_fAlimIntensityTarget);
  generator->m_oOverHeatRt.m_oUseCall.Invoke(nullptr);
  // OverHeat's own value takes the place of the normal one and is not added to it: the defaults
  // are 1 and 2, and the result is 2, not 3.
  EXPECT_EQ(generator->GetPowerGenerated(), 2);
  run.Frames(1, 0.1f);
  EXPECT_EQ(neighbour->m_uPowerReceived, 2u) << "the ship re-evaluated its hexes";
  // The glow target grows with the power, so twice the power asks for twice the intensity.
  EXPECT_EQ(generator->m_fAlimTarget, 2.0f * run.settings->m_fAlimIntensityTarget);
  // Together with the frame above this makes 2.1 s, just past the 2 s duration.
  run.Frames(20, 0.1f);
  EXPECT_FALSE(zCVhShipHex::IsSpecialAbilityActive(generator->m_oOverHeatRt));
  EXPECT_EQ(generator->GetPowerGenerated(), 1);
  EXPECT_EQ(neighbour->m_uPowerReceived, 1u);
  EXPECT_EQ(generator->m_fAlimTarget, run.settings->m_fAlimIntensityTarget);

  run.settings->m_bNegativePower = true;
  EXPECT_EQ(generator->GetPowerGenerated(), -1);
  generator->m_oOverHeatRt.m_oUseCall.Invoke(nullptr);
  // Checked first, so that the -1 below is known to come from a drain whose OverHeat is running.
  EXPECT_TRUE(zCVhShipHex::IsSpecialAbilityActive(generator->m_oOverHeatRt));
  EXPECT_EQ(generator->GetPowerGenerated(), -1) << "a drain takes its power even during OverHeat";
}

TEST(zVhShipHexPowerGen, TheAbilitiesLeadTheListInTheirOrderAndLeavingTheWorkUndoesTheFeed) {
  zSPowerGenRun run;
  for (zCVhShipHexSpecialAbilitySettings* ability : run.settings->GetPowerAbilities()) run.Ready(*ability);
  auto* generator = run.AddGenerator();
  ASSERT_GE(generator->m_apAbilityRt.GetCount(), 4u);
  EXPECT_EQ(generator->m_apAbilityRt[0], &generator->m_oBuildFrenzyRt);
  EXPECT_EQ(generator->m_apAbilityRt[1], &generator->m_oInfusePowerRt);
  EXPECT_EQ(generator->m_apAbilityRt[2], &generator->m_oRepairAdjRt);
  EXPECT_EQ(generator->m_apAbilityRt[3], &generator->m_oOverHeatRt);
  // The six cells around the hex are listed although they are still empty, so a neighbour added
  // later is fed without adding the generator again.
  EXPECT_EQ(generator->m_apFedCells.GetCount(), 6u);
  zCVhShipHex* neighbour = run.AddPlain(0, 1, 500.0f);
  run.Frames(1, 0.1f);
  EXPECT_EQ(neighbour->m_uPowerReceived, 1u);
  // Out of order for a while: it leaves the working state.
  generator->Post(zCVhShipHex::kDisableCall, 10.0f);
  // Only 0.2 s of the 10 s pass, so the generator is still disabled when it is checked.
  run.Frames(2, 0.1f);
  EXPECT_TRUE(generator->IsWork(&zCVhShipHex::StateDisabled));
  EXPECT_TRUE(generator->m_apFedCells.IsEmpty());
  // The plain hex needs one power, so losing the feed also takes it out of its powered state.
  EXPECT_EQ(neighbour->m_uPowerReceived, 0u);
  EXPECT_TRUE(neighbour->IsWork(&zCVhShipHex::StateUnpowered));
}

TEST(zVhShipHexPowerGen, BuildFrenzyChangesTheRunsFactorsUntilItEndsOrTheHexStops) {
  // The ability ends once by running out and once through the hex being disabled, and both must
  // put the factors back.
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    zSPowerGenRun run;
    run.Ready(run.settings->m_oBuildFrenzyPowerAbility);
    auto* generator = run.AddGenerator();
    // A factor other than 1 shows that the ability multiplies what it finds, 0.8 * 0.5 = 0.4, and
    // that the end brings back 0.8 and not 1.
    run.manager.m_fHexNutCostFactor = 0.8f;
    generator->m_oBuildFrenzyRt.m_oUseCall.Invoke(nullptr);
    EXPECT_FLOAT_EQ(run.manager.m_fHexNutCostFactor, 0.4f);
    EXPECT_FLOAT_EQ(run.manager.m_fBuildTimeFactor, 0.2f);
    // After 1 s of the 2 s the ability must still run. The six frames further down bring the total
    // to 2.5 s.
    run.Frames(4, 0.25f);
    EXPECT_TRUE(zCVhShipHex::IsSpecialAbilityActive(generator->m_oBuildFrenzyRt));
    if (stop) generator->Post(zCVhShipHex::kDisableCall, 10.0f);
    run.Frames(6, 0.25f);
    EXPECT_FALSE(zCVhShipHex::IsSpecialAbilityActive(generator->m_oBuildFrenzyRt));
    EXPECT_FLOAT_EQ(run.manager.m_fHexNutCostFactor, 0.8f);
    EXPECT_FLOAT_EQ(run.manager.m_fBuildTimeFactor, 1.0f);
  }
}

TEST(zVhShipHexPowerGen, InfusePowerJoinsTheShipsSourcesForItsDuration) {
  zSPowerGenRun run;
  run.Ready(run.settings->m_oInfusePowerAbilitySettings);
  auto* generator = run.AddGenerator();
  // The cell (3, 3) is not next to the generator, so any power it receives must have come through
  // the ship.
  zCVhShipHex* far = run.AddPlain(3, 3, 500.0f);
  run.Frames(1, 0.1f);
  EXPECT_EQ(far->m_uPowerReceived, 0u);
  generator->m_oInfusePowerRt.m_oUseCall.Invoke(nullptr);
  run.Frames(1, 0.1f);
  EXPECT_EQ(run.ship->m_uInfusedPower, 1u);
  EXPECT_EQ(far->m_uPowerReceived, 1u) << "infused power reaches every hex";
  run.Frames(20, 0.1f);
  EXPECT_EQ(run.ship->m_uInfusedPower, 0u);
  EXPECT_TRUE(run.ship->m_apPowerSources.IsEmpty());
  EXPECT_EQ(far->m_uPowerReceived, 0u);
  // Leaving the work during it takes the hex out at once.
  generator->m_oInfusePowerRt.m_oUseCall.Invoke(nullptr);
  // The state is switched directly and no frame follows, so the source must be removed by the
  // switch itself.
  generator->SwitchWork(&zCVhShipHex::StateUnpowered);
  EXPECT_TRUE(run.ship->m_apPowerSources.IsEmpty());
}

TEST(zVhShipHexPowerGen, InstantRepairAllRestoresTheShipAtOnceAndRepairsNothingMore) {
  zSPowerGenRun run;
  run.settings->m_bInstantRepairAll = true;
  run.Ready(run.settings->m_oRepairAdjAbilitySettings);
  auto* generator = run.AddGenerator();
  zCVhShipHex* near = run.AddPlain(1, 0, 100.0f);
  zCVhShipHex* far = run.AddPlain(3, 3, 50.0f);
  generator->m_fLife = 10.0f;
  generator->m_oRepairAdjRt.m_oUseCall.Invoke(nullptr);
  // No frame has passed since the call. The repair reaches the neighbour, the distant hex and the
  // generator alike, each up to its own structure points.
  EXPECT_EQ(near->m_fLife, 500.0f);
  EXPECT_EQ(far->m_fLife, 500.0f);
  EXPECT_EQ(generator->m_fLife, run.settings->m_fStructurePoint);
  // Fresh damage while the 2 s are still running must stay, since the following frames cover only
  // 1 s.
  near->m_fLife = 100.0f;
  run.Frames(10, 0.1f);
  EXPECT_EQ(near->m_fLife, 100.0f) << "no repair over time";
  // What the instant repair restores is not added to the repaired total.
  EXPECT_EQ(generator->m_fRepaired, 0.0f);
}

TEST(zVhShipHexPowerGen, RepairAdjRepairsTheNeighboursOverItsDurationUpToTheirStructure) {
  zSPowerGenRun run;
  run.settings->m_fTotalRepairAdj = 100.0f;
  run.Ready(run.settings->m_oRepairAdjAbilitySettings);
  auto* generator = run.AddGenerator();
  zCVhShipHex* near = run.AddPlain(1, 0, 300.0f);
  zCVhShipHex* full = run.AddPlain(0, 1, 480.0f);
  zCVhShipHex* far = run.AddPlain(3, 3, 300.0f);
  generator->m_oRepairAdjRt.m_oUseCall.Invoke(nullptr);
  // Eight frames of 0.25 s make up exactly the 2 s duration.
  run.Frames(8, 0.25f);
  // The total of 100 goes to each neighbour in full and is not shared between them, so 300 becomes
  // 400.
  EXPECT_FLOAT_EQ(near->m_fLife, 400.0f);
  EXPECT_EQ(full->m_fLife, 500.0f) << "capped at its structure points";
  EXPECT_EQ(far->m_fLife, 300.0f) << "not a neighbour";
  // Only life really gained is counted: 100 for the first neighbour and 20 for the one stopped at
  // 500.
  EXPECT_FLOAT_EQ(generator->m_fRepaired, 120.0f);
}

TEST(zVhShipHexPowerGen, TheLightingMeshShowsExactlyWhileOverHeatRuns) {
  // Declared before run so that it outlives the ship and the settings that refer to it.
  zCGeometry glow;
  zSPowerGenRun run;
  run.settings->m_rLightingGeometryRef.Set("Meshes"_zl, "Glow.zgeo"_zl);
  run.settings->m_rLightingGeometryRef.GetHandle() = &glow;
  run.Ready(run.settings->m_oOverHeatAbilitySettings);
  auto* generator = run.AddGenerator();
  ASSERT_NE(generator->m_pLightingNode, nullptr);
  ASSERT_NE(generator->m_pLightingMesh, nullptr);
  EXPECT_EQ(generator->m_pLightingNode->GetParent(), generator->m_pRootNode) << "under the hex's node";
  const auto shown = [&] { return generator->m_pLightingNode->IsVisible(); };
  run.Frames(1, 0.1f);
  EXPECT_FALSE(shown());
  generator->m_oOverHeatRt.m_oUseCall.Invoke(nullptr);
  run.Frames(1, 0.1f);
  EXPECT_TRUE(shown());
  run.Frames(20, 0.1f);
  EXPECT_FALSE(shown()) << "OverHeat is over";
  generator->m_oOverHeatRt.m_oUseCall.Invoke(nullptr);
  run.Frames(1, 0.1f);
  EXPECT_TRUE(shown());
  // OverHeat has run for only 0.1 s of its 2 s here, so the mesh must be hidden by leaving the
  // working state and not by the end of the ability.
  generator->Post(zCVhShipHex::kDisableCall, 10.0f);
  run.Frames(2, 0.1f);
  EXPECT_FALSE(generator->IsWork(&zCVhShipHex::StatePowered));
  EXPECT_FALSE(shown()) << "hidden after leaving the working state";
  // The ship goes before the handle is released, because the generator's mesh uses the geometry,
  // and the release comes before glow leaves its scope.
  run.ship.reset();
  run.settings->m_rLightingGeometryRef.Release();
}

// Three damaged hexes that a mass repair of 1200 points over 1 s restores in full.
void MassRepair(zSPowerGenRun& run, bool mass) {
  run.settings->m_bMassRepair = mass;
  run.Ready(run.settings->m_oRepairAdjAbilitySettings);
  run.settings->m_fTotalRepairAdj = 1200.0f;
  // Set after Ready, which would put the duration back to 2 s.
  run.settings->m_oRepairAdjAbilitySettings.m_fDuration = 1.0f;
  auto* generator = run.AddGenerator();
  // Each hex lacks 400 of its 500 points, so three of them take 1200 together.
  for (const zCInt2& cell : {zCInt2(1, 0), zCInt2(0, 1), zCInt2(-1, 0)}) run.AddPlain(cell.m_iX, cell.m_iY, 100.0f);
  generator->m_oRepairAdjRt.m_oUseCall.Invoke(nullptr);
  run.Frames(5, 0.25f);
  // Both modes restore the same amount, which leaves the mass flag as the only difference when the
  // achievement is checked.
  EXPECT_FLOAT_EQ(generator->m_fRepaired, 1200.0f);
}

TEST(zVhShipHexPowerGen, OnlyAMassRepairOfAThousandPointsCompletesItsAchievement) {
  for (const bool mass : {false, true}) {
    SCOPED_TRACE(mass);
    zSPowerGenRun run;
    MassRepair(run, mass);
    EXPECT_EQ(run.player.m_abAchievementComplete[zCVhShipHexPowerGen::kMassRepairAchievement], mass);
  }
}

// The frames (1-based) in which a point at the distance is reached, over the frames given.
std::vector<int> ReachedFrames(zFloat distance, int frames, zFloat dt, zFloat farthest, zUInt* maxRings) {
  zSVhRingWave wave;
  wave.Clear();
  std::vector<int> reached;
  for (int frame = 1; frame <= frames; ++frame) {
    // Speed is 10 units per second and the period is 1 s. All distances below are passed squared.
    wave.Advance(dt, 10.0f, 1.0f);
    // The test for the point comes before the drop. With farthest equal to the distance, a ring
    // that passes the point in this frame would otherwise be gone before it counted.
    if (wave.Reaches(distance * distance)) reached.push_back(frame);
    wave.DropBeyond(farthest * farthest);
    // Taken after the drop, so it is the highest number of rings kept from one frame to the next.
    if (maxRings) *maxRings = std::max(*maxRings, wave.m_uCount);
  }
  return reached;
}

TEST(zVhShipHexPowerGen, AWaveReachesAPointOncePerRingAndKeepsAtMostTenRings) {
  // Period 1 s, speed 10, frames of 1/8 s: the first ring is born in the first frame, the next ones
  // every eight frames from the eighth (the frame's time counts before the birth test), and each
  // passes 25 units in the 20th frame of its life.
  zUInt rings = 0;
  // A ring grows 1.25 units a frame and needs 20 frames for 25 units, counting the frame of its
  // birth. Births in frames 1, 8, 16, 24, 32 and 40 therefore give 20, 27, 35, 43, 51 and 59.
  EXPECT_EQ(ReachedFrames(25.0f, 60, 0.125f, 25.0f, &rings), (std::vector<int>{20, 27, 35, 43, 51, 59}));
  EXPECT_EQ(rings, 3u) << "rings past the farthest point fall off";
  rings = 0;
  // Nothing falls off by distance here, as 1000 units would take 800 frames. The ten places are
  // full by frame 72, yet 23 rings reach the point by frame 195, so older rings must give way to
  // new ones, and only after they have passed the point.
  EXPECT_EQ(ReachedFrames(25.0f, 200, 0.125f, 1000.0f, &rings).size(), 23u);
  EXPECT_EQ(rings, zSVhRingWave::kMaxRings);
  // Long frames let rings pass the point in one step: each still once (the first in frame 2, the
  // second in frame 3).
  EXPECT_EQ(ReachedFrames(25.0f, 3, 2.0f, 25.0f, nullptr), (std::vector<int>{2, 3}));
  // A period of 0 gives a ring a frame, never more.
  zSVhRingWave wave;
  wave.Clear();
  // The true result goes with a birth in each of the three calls, which the count below confirms.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(wave.Advance(0.1f, 10.0f, 0.0f));
  EXPECT_EQ(wave.m_uCount, 3u);
}

}  // namespace zvhpowergen_test

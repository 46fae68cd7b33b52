/*
 * Drives ship hexes through their states, from placement and building to work, recycling and
 * death, and checks the effects on grid cells, power, collision layers, sounds, particles, the
 * player's record and the HUD. Most tests build a zSHexRun, shape its kinds, make a ship on it,
 * add hexes and then post calls to a hex's receivers. A posted call waits in the scene's queue, so
 * nothing happens until the queue is flushed, either directly or at the end of Frame. The main
 * state says where a hex is in its life, and the work state what an active hex is doing. The run
 * must outlive its ships, which keep pointers to its design, library and manager.
 */
#include "game/ship/zVhShipHex.h"

#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameScene.h"
#include "game/records/zVhPlayer.h"
#include "engine/components/zSoundTestModule.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhRunCollision.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexExt.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipSettings.h"
#include "zTestSlotOf.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

// A hex that counts how often its disabled state is entered and answers a power of its own.
class zCStateHex : public zCVhShipHex {
 public:
  using zCVhShipHex::zCVhShipHex;
  // Settable from a test, so that a bare hex can stand in a cell's source list and give whatever
  // power the case needs.
  zInt32 GetPowerOutput() const override { return m_iPower; }
  void StateDisabled(zInt32 event, const zSTimePair* time) override {
    // Counts entries alone, which is how a test tells a restarted disable time from a state that
    // was left and entered again.
    if (event == kEnter) ++m_iDisableEnters;
    zCVhShipHex::StateDisabled(event, time);
  }
  zInt32 m_iPower = 0;
  int m_iDisableEnters = 0;
};

class zCStateHexSettings : public zCVhShipHexSettings {
 public:
  // Hexes the ship makes from these settings come out as zCStateHex, and the downcast in
  // zSHexRun::Add relies on that.
  zCVhShipHex* CreateHex() override { return new zCStateHex(this); }
};

class zCStateHexGo : public zIVhShipHexGo {
 public:
  explicit zCStateHexGo(zCVhShipHexSettings* settings) { m_pSettings = settings; }
};

// Library slots: 0 the hex freed cells get, the others free to shape per test.
enum : zInt32 { kHexEmpty = 0, kHexA = 1, kHexB = 2, kHexKinds = 10 };

// A scene, a run manager on it with a player profile, a library of ten test kinds and a 7 x 7
// ship without hexes, centred on (0, 0).
struct zSHexRun {
  // Registers the classes first, then ties settings, game object and library slot together under
  // one index, so that the kind number given to AddHex is also the index into settings.
  zSHexRun() {
    zCVhShipHexSettings::GetStaticMetaClass();
    zCMetaClassLister::Get().InvokeStaticConstructors();
    for (zInt32 k = 0; k < kHexKinds; ++k) {
      settings[k].m_iLibraryIndex = k;
      gos.push_back(std::make_unique<zCStateHexGo>(&settings[k]));
      library.m_apShipHexes[k].Bind(gos.back().get(), 0);
    }
    library.m_pScene = &scene;
    manager.m_pScene = &scene;
    manager.m_pLibrary = &library;
    manager.m_pPlayer = &player;
    design.m_oShipShape.m_oGrid.SetSize(zCUInt2(7, 7));
    // With the centre at (3, 3), valid coordinates run from -3 to 3 both ways. Tests use 9 and -4
    // to land outside.
    design.m_oShipShape.m_oGrid.m_i2Center = zCInt2(3, 3);
  }

  // Built; in a run (flying) unless told otherwise.
  std::unique_ptr<zCVhShip> MakeShip(bool run = true, zInt32 faction = 1) {
    // The library and faction are set before Build, and the run manager before EnterRun. Faction 1
    // alone counts as the player's ship, so any other number makes another ship with the same
    // design.
    auto ship = std::make_unique<zCVhShip>(&design);
    ship->m_pLibrary = &library;
    ship->m_iFaction = faction;
    ship->Build();
    ship->m_bPlayerShip = faction == 1;
    ship->m_pRunManager = &manager;
    if (run) ship->EnterRun();
    return ship;
  }

  // A placed hex becomes active at once on a ship in a run, while one that is not placed waits in
  // the placement state for a confirm call.
  zCStateHex* Add(zCVhShip& ship, zInt32 kind, zInt x, zInt y, zUInt angle = 0, bool placed = false) {
    return static_cast<zCStateHex*>(ship.AddHex(kind, angle, zCInt2(x, y), placed));
  }

  void Frame(zCVhShip& ship, zFloat dt) {
    // Update comes first, so calls posted during it are carried out before Frame returns and a
    // test sees their result without another flush.
    ship.Update(zSTimePair{dt, 0.0f});
    scene.FlushDeferredCalls();
  }

  // Members are destroyed in reverse order, so the game objects go before the settings they point
  // to and the scene goes last of all.
  zCGameScene scene;
  zCVhLibraryGo library;
  zCVhRunManager manager;
  zCVhPlayer player;
  zCStateHexSettings settings[kHexKinds];
  std::vector<std::unique_ptr<zCStateHexGo>> gos;
  zCVhShipSettings design;
};

zSVhShipGridCell& HexCellAt(zCVhShip& ship, const zCInt2& c) { return ship.m_oGrid.m_oGrid.GetCell(c.m_iX, c.m_iY); }

// A cell a hex may be built on: held by some hex, buildable.
void MakeBuildSpot(zCVhShip& ship, const zCInt2& c, zCVhShipHex* holder) {
  // The holder is only pointed to and need not be on the ship, so tests use a hex of their own
  // that must live as long as the cells are read.
  HexCellAt(ship, c).m_pHex = holder;
  HexCellAt(ship, c).m_uBuildable = 1;
}


}  // namespace

TEST(zVhShipHex, TheOperationsHoldTheSlotsTheKindsOverride) {
  using H = zCVhShipHex;
  // Pins the order of the virtual table: adding, removing or moving a virtual function shifts the
  // slots behind it and fails here.
  EXPECT_EQ(zTestSlotOf(&H::GetMetaClass), 0);
  EXPECT_EQ(zTestSlotOf(&H::GetClassId), 1);
  // The two destructor entries follow; the table's third operation is CreateVisual.
  const std::ptrdiff_t slots[] = {
      zTestSlotOf(&H::CreateVisual),          zTestSlotOf(&H::ReleaseVisual),       zTestSlotOf(&H::AttachToShip),
      zTestSlotOf(&H::DetachFromShip),        zTestSlotOf(&H::StartInRun),          zTestSlotOf(&H::StopInRun),
      zTestSlotOf(&H::CreateFx),              zTestSlotOf(&H::ReleaseFx),           zTestSlotOf(&H::Update),
      zTestSlotOf(&H::AutoOrient),            zTestSlotOf(&H::GetPowerOutput),      zTestSlotOf(&H::GetInfusePower),
      zTestSlotOf(&H::GetShieldPoints),       zTestSlotOf(&H::GetShieldRadius),     zTestSlotOf(&H::ShieldStopsBodies),
      zTestSlotOf(&H::ResetShieldReload),     zTestSlotOf(&H::IsNetworkHex),        zTestSlotOf(&H::GetCargoValue),
      zTestSlotOf(&H::GetSpaceCreditValue),   zTestSlotOf(&H::TakeDamage),          zTestSlotOf(&H::ResetLife),
      zTestSlotOf(&H::SetHighlight),          zTestSlotOf(&H::SetShowPowerIndicator), zTestSlotOf(&H::ApplyContactDamage),
      zTestSlotOf(&H::OnProjectileHit),       zTestSlotOf(&H::BuildActionPictos),   zTestSlotOf(&H::ClosePopup),
      zTestSlotOf(&H::Select),                zTestSlotOf(&H::Deselect),            zTestSlotOf(&H::DrawDebug),
      zTestSlotOf(&H::IsPowered),             zTestSlotOf(&H::ShowHighlight),       zTestSlotOf(&H::HideHighlight),
      zTestSlotOf(&H::PreSkinUpdate),         zTestSlotOf(&H::PostSkinUpdate),      zTestSlotOf(&H::StatePending),
      zTestSlotOf(&H::StatePlacement),        zTestSlotOf(&H::StartBuilding),       zTestSlotOf(&H::StateBuilding),
      zTestSlotOf(&H::StateActive),           zTestSlotOf(&H::DropLoot),            zTestSlotOf(&H::OnKindEvent),
      zTestSlotOf(&H::SetHideIndicator),      zTestSlotOf(&H::StateWreck),          zTestSlotOf(&H::StateDead),
      zTestSlotOf(&H::StateUnpowered),        zTestSlotOf(&H::StatePowered),        zTestSlotOf(&H::StateRecycling),
      zTestSlotOf(&H::StateRepairing),        zTestSlotOf(&H::StateDisabled),       zTestSlotOf(&H::StateReorienting),
      zTestSlotOf(&H::StateIntangible),       zTestSlotOf(&H::StateAbilitiesReady), zTestSlotOf(&H::StateUsingAbility),
      zTestSlotOf(&H::ReturnToAbilitiesReady),
  };
  static_assert(std::size(slots) == 55, "the table's operations after the getters and the destructor");
  // Slots 0 and 1 are the getters and 2 and 3 the destructor, so the list starts at 4 and its 55th
  // entry sits in slot 58.
  for (std::ptrdiff_t i = 0; i < std::ptrdiff_t(std::size(slots)); ++i) EXPECT_EQ(slots[i], 4 + i) << i;
  EXPECT_EQ(zTestSlotOf(&H::SetCell), -1) << "the grid writers are plain members";
}

TEST(zVhShipHex, PlacementAndAutoOrientFollowTheGridAndTheNearestValidAngle) {
  zSHexRun run;
  auto ship = run.MakeShip(false);
  zCStateHexSettings& angled = run.settings[kHexA];
  angled.m_bNeedAnglePositioning = true;
  angled.m_abShipHexExt[0] = true;
  zCStateHex holder(&run.settings[kHexEmpty]);
  // Turning is counted the short way round six angles. From 0, angles 2 and 4 are both two steps
  // off and 2 wins; from 1, angle 4 is three steps off either way.
  const struct {
    const char* name;
    std::set<zUInt> valid;
    zUInt from, to;
    bool placed;
  } cases[] = {
      {"a tie keeps the lower angle", {2, 4}, 0, 2, true},
      {"the far side is three steps", {4}, 1, 4, true},
      {"no valid angle keeps the angle", {}, 5, 5, false},
      {"a valid hex is not turned", {1, 3}, 3, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCStateHex* hex = run.Add(*ship, kHexA, 0, 0, c.from);
    // Wipes the whole grid, so that build spots marked for the previous case cannot make an angle
    // valid in this one.
    for (zUInt i = 0; i < ship->m_oGrid.m_oGrid.m_aoCells.GetCount(); ++i) ship->m_oGrid.m_oGrid.m_aoCells[i] = zSVhShipGridCell();
    MakeBuildSpot(*ship, zCInt2(0, 0), &holder);
    for (zUInt a : c.valid) {
      // The hex is turned to each valid angle only to ask where its extension would lie. Its own
      // cell stays the same, so the extension's cell alone decides which angles fit.
      hex->SetAngle(a);
      MakeBuildSpot(*ship, hex->GetExtCell(*hex->m_apExt[0]), &holder);
    }
    // The loop above left the hex at the last valid angle, so the start angle has to be put back
    // before the search.
    hex->SetAngle(c.from);
    hex->AutoOrient(true);
    EXPECT_EQ(hex->GetAngle(), c.to);
    EXPECT_EQ(hex->m_bPlacementValid, c.placed);
    ship->AppendRemovedHex(hex);
    ship->FlushRemovedHexes();
  }

  // Outside the grid nothing is valid and the search leaves the angle as it was.
  zCStateHex* outside = run.Add(*ship, kHexA, 9, 0, 1);
  outside->AutoOrient(true);
  EXPECT_FALSE(outside->m_bPlacementValid);
  EXPECT_EQ(outside->GetAngle(), 1u);

  // An angle of 9 from a file stands as 3.
  zCStateHex* nine = run.Add(*ship, kHexA, 0, 0, 9);
  EXPECT_EQ(nine->GetAngle(), 3u);
  zCStateHex* three = run.Add(*ship, kHexA, 0, 0, 3);
  // Nine comes down to three modulo 6, so the extension must fall on the same cell and not merely
  // report the same angle.
  EXPECT_EQ(nine->GetExtCell(*nine->m_apExt[0]), three->GetExtCell(*three->m_apExt[0]));
}

TEST(zVhShipHex, ADisabledExtensionNeedsAFreeBuildSpotAndBuildingAroundNeedsTheBuilderNextDoor) {
  zSHexRun run;
  auto ship = run.MakeShip(false);
  // An offset in this list gives the hex an inactive extension, which asks for room beside the hex
  // but does not occupy it.
  run.settings[kHexA].m_vi2ShipHexExtFreeSpace.Append(zCInt2(0, 1));
  zCStateHex holder(&run.settings[kHexEmpty]);
  const struct {
    // The hex's own cell is good in all three cases. The second breaks only the rule that the
    // extension's cell must be empty and the third only the rule that it must be buildable, so
    // each rule is seen to count alone.
    const char* name;
    bool occupied, buildable, valid;
  } cases[] = {{"free build spot", false, true, true}, {"occupied", true, true, false}, {"not buildable", false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCStateHex* hex = run.Add(*ship, kHexA, 0, 0);
    ASSERT_EQ(hex->m_apExt.GetCount(), 1u);
    EXPECT_FALSE(hex->m_apExt[0]->m_bActive);
    EXPECT_EQ(hex->m_apExt[0]->m_pCollisionEntry, nullptr) << "no body under a disabled extension";
    MakeBuildSpot(*ship, zCInt2(0, 0), &holder);
    zSVhShipGridCell& under = HexCellAt(*ship, hex->GetExtCell(*hex->m_apExt[0]));
    under.m_pHex = c.occupied ? &holder : nullptr;
    under.m_uBuildable = c.buildable;
    hex->AutoOrient(false);
    EXPECT_EQ(hex->m_bPlacementValid, c.valid);
    ship->AppendRemovedHex(hex);
    ship->FlushRemovedHexes();
  }

  zCStateHexSettings& around = run.settings[kHexB];
  around.m_bBuildAroundBuilder = true;
  zCStateHex builder(&run.settings[kHexEmpty]);
  zCStateHex* hex = run.Add(*ship, kHexB, 0, 0);
  hex->m_pBuilder = &builder;
  MakeBuildSpot(*ship, zCInt2(0, 0), &holder);
  // A neighbour held by some other hex is not enough. The cell must hold the very hex named as
  // builder, which the next change supplies.
  HexCellAt(*ship, zCInt2(0, 1)).m_pHex = &holder;
  EXPECT_FALSE(hex->IsPlacementValid()) << "no neighbour holds the builder";
  HexCellAt(*ship, zCInt2(0, 1)).m_pHex = &builder;
  EXPECT_TRUE(hex->IsPlacementValid());
}

TEST(zVhShipHex, PowerCountsEachSourceOnceAndNeverGoesBelowZero) {
  zSHexRun run;
  auto ship = run.MakeShip(false);
  run.settings[kHexA].m_abShipHexExt[0] = true;
  zCStateHex* hex = run.Add(*ship, kHexA, 0, 0);
  zCStateHex source(&run.settings[kHexEmpty]);
  source.m_iPower = 5;
  HexCellAt(*ship, hex->GetCell()).m_apPowerSources.Append(&source);
  // The same source reaches both cells of the hex. Adding cell by cell would give 10, while the
  // hex must receive 5.
  HexCellAt(*ship, hex->GetExtCell(*hex->m_apExt[0])).m_apPowerSources.Append(&source);
  hex->ComputePower();
  EXPECT_EQ(hex->m_uPowerReceived, 5u) << "one source under two cells of the hex";
  ship->m_uShipPower = 2;
  ship->m_uInfusedPower = 1;
  hex->ComputePower();
  // The source's 5 plus the ship's 2 and the infused 1.
  EXPECT_EQ(hex->m_uPowerReceived, 8u);

  zCStateHex* lone = run.Add(*ship, kHexB, 2, 2);
  // The field is unsigned, so a debt is stored wrapped round to a huge number. The sum has to be
  // read as signed and held at 0, or the hex would seem to have enormous power.
  ship->m_uShipPower = static_cast<zUInt>(-5);
  ship->m_uInfusedPower = 0;
  lone->ComputePower();
  EXPECT_EQ(lone->m_uPowerReceived, 0u) << "a ship owing 5 with no sources gives 0, not a wrap-around";
}

TEST(zVhShipHex, APowerCutUnpowersHexesThatDoNotKeepTheirPower) {
  zSHexRun run;
  auto ship = run.MakeShip();
  zCStateHex* plain = run.Add(*ship, kHexA, 0, 0, 0, true);
  zCStateHex* keeper = run.Add(*ship, kHexA, 1, 0, 0, true);
  keeper->m_bKeepsPowerInCut = true;
  ASSERT_TRUE(plain->IsMain(&zCVhShipHex::StateActive));
  EXPECT_TRUE(plain->IsWork(&zCVhShipHex::StatePowered));
  // The flag alone changes no hex. Each one acts on it when its power is refreshed, here by hand
  // and below through a posted call.
  ship->m_bPowerCut = true;
  plain->RefreshPower();
  keeper->RefreshPower();
  EXPECT_TRUE(plain->IsWork(&zCVhShipHex::StateUnpowered));
  EXPECT_TRUE(keeper->IsWork(&zCVhShipHex::StatePowered));
  // Through the calls: the power-changed call asks the status receiver, which switches back.
  ship->m_bPowerCut = false;
  plain->Post(zCVhShipHex::kPowerChangedCall);
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(plain->IsWork(&zCVhShipHex::StatePowered));
}

TEST(zVhShipHex, APlacedHexIsBuiltThenWorksThenIsRecycledForItsShareOfTheValue) {
  zSHexRun run;
  zCStateHexSettings& kind = run.settings[kHexA];
  kind.m_fStructurePoint = 200.0f;
  kind.m_fHexNutCost = 100.0f;
  auto ship = run.MakeShip();
  zCStateHex* hex = run.Add(*ship, kHexA, 1, 1);
  ASSERT_TRUE(hex->IsMain(&zCVhShipHex::StatePlacement)) << "a hex that is not placed follows the cursor";
  // In the placement state the recycle receiver is not armed, so the call is delivered and does
  // nothing, leaving the hex without a work state.
  hex->Post(zCVhShipHex::kRecycleCall);
  run.scene.FlushDeferredCalls();
  EXPECT_EQ(hex->m_oStateWork, nullptr) << "a receiver the state did not arm swallows the call";

  hex->m_fBuildDuration = 1.0f;
  hex->Post(zCVhShipHex::kConfirmCall);
  run.scene.FlushDeferredCalls();
  ASSERT_TRUE(hex->IsMain(&zCVhShipHex::StateBuilding));
  // A hex under construction starts with a fifth of its structure points, 40 of 200.
  EXPECT_FLOAT_EQ(hex->m_fLife, 40.0f);
  EXPECT_EQ(hex->m_iActionState, zCVhShipHex::kActionBuild);
  // While it is being built the hex stands in m_pBuiltHex and the cell is closed to other
  // building. It moves to m_pHex, and m_pBuiltHex empties, when it becomes active.
  EXPECT_EQ(HexCellAt(*ship, zCInt2(1, 1)).m_pBuiltHex, hex);
  EXPECT_EQ(HexCellAt(*ship, zCInt2(1, 1)).m_uBuildable, 0u);
  run.Frame(*ship, 0.5f);
  EXPECT_TRUE(hex->IsMain(&zCVhShipHex::StateBuilding));
  // Progress is a share of the build time: 0.5 s of 1 s. The second half second completes it.
  EXPECT_FLOAT_EQ(hex->m_fActionProgress, 0.5f);
  run.Frame(*ship, 0.5f);
  ASSERT_TRUE(hex->IsMain(&zCVhShipHex::StateActive));
  EXPECT_FLOAT_EQ(hex->m_fLife, 200.0f);
  EXPECT_EQ(HexCellAt(*ship, zCInt2(1, 1)).m_pHex, hex);
  EXPECT_EQ(HexCellAt(*ship, zCInt2(1, 1)).m_pBuiltHex, nullptr);
  EXPECT_EQ(hex->m_iActionState, zCVhShipHex::kActionNone);
  // Three quarters of the 100 nuts the kind costs, set once the hex is active and scaled by its
  // life when it is recycled.
  EXPECT_FLOAT_EQ(hex->m_fRecycleValue, 75.0f);
  EXPECT_EQ(hex->m_pCollisionEntry->m_pLayer, &run.manager.m_oCollisionManager.GetLayer(1)) << "the player's layer";
  EXPECT_EQ(hex->m_oPositioningNode.m_pParent, &ship->m_oPositioningNode);

  // Half of 200 points, so recycling pays 75 * 0.5 = 37.5 nuts. Starting the ship at 0 nuts makes
  // the payment readable directly.
  hex->m_fLife = 100.0f;
  ship->m_fHexNuts = 0.0f;
  hex->Post(zCVhShipHex::kRecycleCall);
  run.scene.FlushDeferredCalls();
  ASSERT_TRUE(hex->IsWork(&zCVhShipHex::StateRecycling));
  EXPECT_TRUE(hex->m_bRepairBlocked);
  for (int i = 0; i < 4; ++i) run.Frame(*ship, 0.5f);
  EXPECT_FLOAT_EQ(ship->m_fHexNuts, 37.5f) << "half its life returns half the recycle value";
  zCVhShipHex* replacement = HexCellAt(*ship, zCInt2(1, 1)).m_pHex;
  ASSERT_NE(replacement, nullptr);
  EXPECT_NE(replacement, hex);
  EXPECT_EQ(replacement->m_pSettings, &run.settings[kHexEmpty]) << "library hex 0 takes the cell";
  // The dead hex stays listed until a ship update clears it out. A frame of no length is enough,
  // and it adds no time to anything else.
  run.Frame(*ship, 0.0f);
  EXPECT_EQ(ship->m_oHexes.GetCount(), 1u) << "the dead hex is gone";
  EXPECT_EQ(run.manager.m_oCollisionManager.GetLayer(1).m_uCount, 1u) << "only the replacement's body is left";
}

TEST(zVhShipHex, AHexWithNoBuildTimeIsActiveAtOnceAndKillsTheHexesItReplaces) {
  zSHexRun run;
  auto ship = run.MakeShip();
  zCVhShipHex* old = run.Add(*ship, kHexEmpty, 0, 1, 0, true);
  ASSERT_TRUE(old->IsMain(&zCVhShipHex::StateActive));
  zCStateHex* hex = run.Add(*ship, kHexA, 0, 1);
  hex->m_fBuildDuration = 0.0f;
  hex->Post(zCVhShipHex::kConfirmCall);
  run.scene.FlushDeferredCalls();
  // The second flush gives a turn to calls left over from the first, so that both the new hex and
  // the one it replaces have reached their states.
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(hex->IsMain(&zCVhShipHex::StateActive));
  EXPECT_TRUE(old->IsMain(&zCVhShipHex::StateDead));
  EXPECT_EQ(HexCellAt(*ship, zCInt2(0, 1)).m_pHex, hex);
  run.Frame(*ship, 0.1f);
  EXPECT_EQ(ship->m_oHexes.GetCount(), 1u);
}

TEST(zVhShipHex, DisableRepairAndInvulnerableCallsFollowTheWorkMachine) {
  zSHexRun run;
  auto ship = run.MakeShip();
  zCStateHex* hex = run.Add(*ship, kHexA, 0, 0, 0, true);
  hex->Post(zCVhShipHex::kDisableCall, 5.0f);
  run.scene.FlushDeferredCalls();
  ASSERT_TRUE(hex->IsWork(&zCVhShipHex::StateDisabled));
  run.Frame(*ship, 1.0f);
  EXPECT_FLOAT_EQ(hex->m_fDisableTimer, 4.0f);
  // The new length is compared with the time left, not with the first length: 3 is less than the
  // remaining 4, so both timer and duration stay.
  hex->Post(zCVhShipHex::kDisableCall, 3.0f);
  run.scene.FlushDeferredCalls();
  EXPECT_FLOAT_EQ(hex->m_fDisableTimer, 4.0f) << "a shorter disable changes nothing";
  EXPECT_FLOAT_EQ(hex->m_fDisableDuration, 5.0f);
  hex->Post(zCVhShipHex::kDisableCall, 10.0f);
  run.scene.FlushDeferredCalls();
  EXPECT_FLOAT_EQ(hex->m_fDisableTimer, 10.0f) << "a longer one restarts the time";
  EXPECT_FLOAT_EQ(hex->m_fDisableDuration, 10.0f);
  EXPECT_EQ(hex->m_iDisableEnters, 1) << "without entering again";
  // Eleven seconds outlast the ten of the restarted timer, after which the hex has to find its own
  // way back to the powered state.
  for (int i = 0; i < 11; ++i) run.Frame(*ship, 1.0f);
  EXPECT_TRUE(hex->IsWork(&zCVhShipHex::StatePowered)) << "the power check after the time";

  hex->Post(zCVhShipHex::kRepairCall);
  run.scene.FlushDeferredCalls();
  ASSERT_TRUE(hex->IsWork(&zCVhShipHex::StateRepairing));
  // Repairing and recycling shut each other out: a repair blocks recycling, as recycling sets
  // m_bRepairBlocked, and the block must be lifted when the work ends.
  EXPECT_TRUE(hex->m_bRecycleBlocked);
  hex->Post(zCVhShipHex::kRepairCall);
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(hex->IsWork(&zCVhShipHex::StateUnpowered)) << "a second repair call stops the repair unpowered";
  EXPECT_FALSE(hex->m_bRecycleBlocked);

  hex->Post(zCVhShipHex::kInvulnerableCall, true);
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(hex->m_bInvulnerable);
}

TEST(zVhShipHex, OnlyAPoweredHexAnswersItsReorientUse) {
  zSHexRun run;
  // The ship supplies no power, so a need of 1 is enough to keep this hex unpowered, while the
  // kind that needs nothing is powered.
  run.settings[kHexB].m_uPowerNeeded = 1;
  auto ship = run.MakeShip();
  zCStateHex* powered = run.Add(*ship, kHexA, 0, 0, 0, true);
  zCStateHex* unpowered = run.Add(*ship, kHexB, 1, 0, 0, true);
  ASSERT_TRUE(unpowered->IsWork(&zCVhShipHex::StateUnpowered));
  // Both hexes get the same call. The receiver is armed only in the powered state, so the
  // unpowered hex ignores it without any check by the sender.
  for (zCStateHex* hex : {powered, unpowered}) hex->PostTo(hex->m_oReorientRt.m_oUseCall, static_cast<void*>(nullptr));
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(powered->IsWork(&zCVhShipHex::StateReorienting));
  EXPECT_TRUE(unpowered->IsWork(&zCVhShipHex::StateUnpowered));
  EXPECT_FALSE(powered->m_oReorientRt.m_oUseCall.IsSet()) << "the turn itself leaves the powered state that armed it";
}

TEST(zVhShipHex, PowerSoundsPlayAtTheHexOnThePlayersShipAndTheLoopRunsWhilePowered) {
  zSHexRun run;
  // The fixture's class registration starts the sound class afresh, without its manager.
  zAddResourceManagerAttribute(zTestResourceManager<zCSound>());
  zCCapturingAudioModule module;
  zCStateHexSettings& kind = run.settings[kHexA];
  const char* names[] = {"On.wav", "Loop.wav", "Off.wav"};
  zCGoCptSound* sounds[] = {&kind.m_oSoundOn, &kind.m_oSoundOnLoop, &kind.m_oSoundOff};
  for (int i = 0; i < 3; ++i) {
    sounds[i]->m_fGaspDuration = 0.0f;
    sounds[i]->m_oSoundRef.Set(">DYN"_zl, zCStringView::FromSz(names[i]));
    sounds[i]->m_oSoundRef.Bind();
    ASSERT_NE(sounds[i]->m_oSoundRef.Peek(), nullptr) << names[i];
  }
  // Empties the record as it reads it, so each expectation covers only the sounds since the one
  // before. Order counts too, because whole lists are compared.
  const auto heard = [&] {
    std::vector<zCSound*> played;
    for (const zSHeardPlay& play : module.m_vPlays) played.push_back(play.m_pSound);
    module.m_vPlays.clear();
    return played;
  };
  const auto sound = [&](int i) { return sounds[i]->m_oSoundRef.Peek(); };

  auto ship = run.MakeShip();
  zCStateHex* hex = run.Add(*ship, kHexA, 1, 0);
  // Added unplaced and confirmed, because a hex that starts out placed skips the switch-on sound,
  // as the last part of the test shows.
  hex->m_fBuildDuration = 0.0f;
  hex->Post(zCVhShipHex::kConfirmCall);
  run.scene.FlushDeferredCalls();
  run.scene.FlushDeferredCalls();
  ASSERT_TRUE(hex->IsWork(&zCVhShipHex::StatePowered));
  EXPECT_EQ(heard(), (std::vector<zCSound*>{sound(0), sound(1)}));
  EXPECT_EQ(hex->m_oPowerSound.m_hSound.Get(), sound(1)) << "the loop is the hex's";
  ship->m_bPowerCut = true;
  // The cut is noticed only at a power check. The lone off sound in the list shows that the loop
  // is not started again.
  hex->Post(zCVhShipHex::kPowerCheckCall);
  run.scene.FlushDeferredCalls();
  EXPECT_EQ(heard(), (std::vector<zCSound*>{sound(2)}));

  // A placed hex and a hex of another ship stay quiet but for the loop.
  zCStateHex* placed = run.Add(*ship, kHexA, 0, 0, 0, true);
  // The second ship has a power cut flag of its own, still off, so its hex is powered and is the
  // source of the one loop heard.
  auto enemy = run.MakeShip(true, 2);
  run.Add(*enemy, kHexA, 0, 0, 0, true);
  EXPECT_EQ(heard(), (std::vector<zCSound*>{sound(1)})) << "the power cut keeps the player's placed hex unpowered";
  EXPECT_FALSE(placed->IsWork(&zCVhShipHex::StatePowered));
  for (zCGoCptSound* s : sounds) s->m_oSoundRef.Release();
}

TEST(zVhShipHex, ARepairShortOfNutsRepairsWhatTheyPayForAndEnds) {
  zSHexRun run;
  zCStateHexSettings& kind = run.settings[kHexA];
  kind.m_fStructurePoint = 100.0f;
  // 100 points in 2 s is 50 points a second. A full repair costs half of the 100 nuts, which makes
  // half a nut for a point.
  kind.m_fBuildTime = 2.0f;
  kind.m_fHexNutCost = 100.0f;
  auto ship = run.MakeShip();
  zCStateHex* hex = run.Add(*ship, kHexA, 0, 0, 0, true);
  hex->m_fLife = 50.0f;
  ship->m_fHexNuts = 1.0f;
  hex->Post(zCVhShipHex::kRepairCall);
  run.scene.FlushDeferredCalls();
  ASSERT_TRUE(hex->IsWork(&zCVhShipHex::StateRepairing));
  run.Frame(*ship, 0.1f);
  // 0.1 s at 50 points a second is 5 points for 2.5 nuts: 1 nut buys 2.
  EXPECT_FLOAT_EQ(hex->m_fLife, 52.0f);
  EXPECT_EQ(ship->m_fHexNuts, 0.0f);
  EXPECT_TRUE(hex->IsWork(&zCVhShipHex::StatePowered)) << "the repair ended";

  // A kind built in no time repairs to full in one step, for half its cost.
  kind.m_fBuildTime = 0.0f;
  hex->m_fLife = 50.0f;
  // With no build time the price is the whole half of the cost, 50 nuts for the 50 missing points,
  // where the rate used above would have asked for 25.
  ship->m_fHexNuts = 100.0f;
  hex->Post(zCVhShipHex::kRepairCall);
  run.scene.FlushDeferredCalls();
  run.Frame(*ship, 0.1f);
  EXPECT_FLOAT_EQ(hex->m_fLife, 100.0f);
  EXPECT_FLOAT_EQ(ship->m_fHexNuts, 50.0f);
}

TEST(zVhShipHex, UnpoweredDamageFallsOncePerWholeSecond) {
  zSHexRun run;
  zCStateHexSettings& kind = run.settings[kHexA];
  kind.m_uPowerNeeded = 1;
  kind.m_fDamageUnpowered = 3.0f;
  auto ship = run.MakeShip();
  zCStateHex* hex = run.Add(*ship, kHexA, 0, 0, 0, true);
  ASSERT_TRUE(hex->IsWork(&zCVhShipHex::StateUnpowered));
  // The quarter seconds add up across frames. Two whole seconds at 3 points take the life from 100
  // to 94, and the last 0.25 s waits without doing damage.
  for (int i = 0; i < 9; ++i) run.Frame(*ship, 0.25f);
  EXPECT_FLOAT_EQ(hex->m_fLife, 94.0f) << "2.25 s: two whole seconds";
  // Time in a stopped run does not count towards the next second, or these 2 s would cost another
  // 6 points.
  run.manager.m_bStop = true;
  run.Frame(*ship, 2.0f);
  EXPECT_FLOAT_EQ(hex->m_fLife, 94.0f) << "nothing while the run is stopped";
}

TEST(zVhShipHex, TheFifthRecyclingOnThePlayersShipCompletesItsAchievement) {
  zSHexRun run;
  auto ship = run.MakeShip();
  for (zInt x = -2; x <= 2; ++x) {
    zCStateHex* hex = run.Add(*ship, kHexA, x, 0, 0, true);
    // Looked at before each recycling, so the last pass proves that four are not enough.
    EXPECT_FALSE(run.player.m_abAchievementComplete[12]) << x;
    hex->Post(zCVhShipHex::kRecycleCall);
    run.scene.FlushDeferredCalls();
  }
  // No frame has been run, so a recycling counts when it starts and not when the hex is gone.
  EXPECT_EQ(run.manager.m_oRunData.m_uRecycleCount, 5u);
  EXPECT_TRUE(run.player.m_abAchievementComplete[12]);
}

TEST(zVhShipHex, ACategoryThreeHexUnlocksItsKindOnlyOnThePlayersShip) {
  for (zInt32 faction : {1, 2}) {
    SCOPED_TRACE(faction);
    // A fresh run for each faction, because the player's record remembers an unlock and would
    // silence the second pass.
    zSHexRun run;
    run.settings[kHexB].m_iCategory = 3;
    auto ship = run.MakeShip(true, faction);
    run.Add(*ship, kHexB, 0, 0, 0, true);
    EXPECT_EQ(run.player.m_aoShipHexUnlock[kHexB].m_bUnlocked, faction == 1);
    EXPECT_EQ(run.player.m_aoShipHexUnlock[kHexB].m_uUpgradeLevel, faction == 1 ? 3u : 0u);
    // On another ship the same hex adds to a count of enemy hexes by kind instead of unlocking
    // anything.
    EXPECT_EQ(run.manager.m_oRunData.m_auEnemyHexes[kHexB], faction == 1 ? 0u : 1u);
    // A reference to the live list, so the later counts see boxes that come and go after this
    // line.
    const zCTArray<zCVhMessageBox*>& messages = run.manager.m_oMessageBoxManager.GetBoxes();
    ASSERT_EQ(messages.GetCount(), faction == 1 ? 1u : 0u) << "the unlock is announced on the player's ship only";
    EXPECT_EQ(run.manager.m_oMessageBoxManager.GetShownCount(), 0u) << "a floating message keeps its own channel";
    if (faction == 1) {
      // The test's kind has no name or description bound, so both parts must read like an unbound
      // sentence, and only the layout around them is really compared.
      zCLocalSentence unbound;
      zCString expected = run.manager.m_oHudManager.GetMenuText(190);
      expected += " : ";
      expected += unbound.GetText();
      expected += "\n-";
      expected += unbound.GetText();
      EXPECT_EQ(messages[0]->m_sText, expected) << "menu text, name, then the description after a dash";
      EXPECT_TRUE(messages[0]->IsFloating());
      EXPECT_TRUE(messages[0]->m_bMoreButton);
      EXPECT_EQ(messages[0]->m_iHelpIndex, kHexB) << "the more button leads to the kind's logbook entry";
    }
    run.Add(*ship, kHexB, 1, 0, 0, true);
    EXPECT_EQ(messages.GetCount(), faction == 1 ? 1u : 0u) << "a kind already unlocked is not announced again";
    run.manager.m_oMessageBoxManager.Update(zSTimePair{10.0f, 0.0f});
    EXPECT_EQ(messages.GetCount(), 0u) << "the message stays ten seconds";
  }
}

namespace {

// Hears the hexes one receiver of a tutorial objective is told of.
struct zSObjectiveEar {
  // The argument is the address of a hex pointer, not the hex itself, so it takes one more step to
  // reach the hex.
  void Heard(const void* argument) { m_vHexes.push_back(*static_cast<zCVhShipHex* const*>(argument)); }
  std::vector<zCVhShipHex*> m_vHexes;
};

}  // namespace

TEST(zVhShipHex, FinishedWorkTellsTheCurrentObjectiveWhileItsTutorialIsOn) {
  // These values also index the flags, the ears and the receivers below, so the three lists must
  // keep the same order.
  enum { kBuild, kRepair, kRecycle };
  bool zCVhShip::*const flags[] = {&zCVhShip::m_bBuildTutorial, &zCVhShip::m_bRepairTutorial, &zCVhShip::m_bRecycleTutorial};
  for (int work : {kBuild, kRepair, kRecycle}) {
    for (bool tutorial : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "work " << work << (tutorial ? " in" : " outside") << " its tutorial");
      zSHexRun run;
      run.settings[kHexA].m_fBuildTime = 0.0f;  // a repair ends in one step
      // The objective outlives the track: the track ends its current objective when it goes.
      zCVhTrackObjectiveGo objective;
      zCVhRunTrack track;
      zSObjectiveEar ears[3];
      zCMemberCallback* receivers[] = {&objective.m_oHexBuiltCall, &objective.m_oHexRepairedCall, &objective.m_oHexRecycledCall};
      for (int i = 0; i < 3; ++i) *receivers[i] = zCMemberCallback::Make<zSObjectiveEar, &zSObjectiveEar::Heard>(&ears[i]);
      track.m_pCurrentObjective = &objective;
      run.manager.m_pTrack = &track;
      auto ship = run.MakeShip();
      (*ship).*flags[work] = tutorial;
      // Only building starts from an unplaced hex. Repair and recycling are work of an active hex,
      // which needs it placed.
      zCStateHex* hex = run.Add(*ship, kHexA, 1, 1, 0, work != kBuild);
      if (work == kBuild) {
        hex->m_fBuildDuration = 0.5f;
        hex->Post(zCVhShipHex::kConfirmCall);
      } else {
        hex->m_fLife = 50.0f;
        // Plenty of nuts, so that a repair ends because the hex is whole and not because the ship
        // ran out.
        ship->m_fHexNuts = 1000.0f;
        hex->Post(work == kRepair ? zCVhShipHex::kRepairCall : zCVhShipHex::kRecycleCall);
      }
      run.scene.FlushDeferredCalls();
      for (int i = 0; i < 3; ++i) run.Frame(*ship, 1.0f);
      for (int i = 0; i < 3; ++i) {
        // One ear may hear one hex: the ear of the work done, and only with its tutorial on. The
        // other two must stay silent even then.
        const std::vector<zCVhShipHex*> expected = tutorial && i == work ? std::vector<zCVhShipHex*>{hex} : std::vector<zCVhShipHex*>{};
        EXPECT_EQ(ears[i].m_vHexes, expected) << "receiver " << i;
      }
      // Without a current objective the flag alone posts nothing.
      if (work == kRepair && tutorial) {
        track.m_pCurrentObjective = nullptr;
        hex->m_fLife = 50.0f;
        hex->Post(zCVhShipHex::kRepairCall);
        for (int i = 0; i < 3; ++i) run.Frame(*ship, 1.0f);
        // Still the one repair heard earlier, although the flag is on and another repair has been
        // asked for.
        EXPECT_EQ(ears[kRepair].m_vHexes.size(), 1u);
      }
    }
  }
}

TEST(zVhShipHex, LowLifeParticlesRunByTheLifeRatioAndTheRepairEffectWhileRepairing) {
  zSHexRun run;
  zCVhParticleGo orange, red, repair;
  // The hex looks its effects up by fixed library slots: 7 and 8 for the two low life emitters and
  // 1 for the repair. They must be bound before the hex becomes active and makes its instances.
  run.library.m_apParticles[7].Bind(&orange, 0);
  run.library.m_apParticles[8].Bind(&red, 0);
  run.library.m_apParticles[1].Bind(&repair, 0);
  zCStateHexSettings& kind = run.settings[kHexA];
  kind.m_fStructurePoint = 100.0f;
  // With 100 points over 100 s a repair gains 1 point a second, so it is still running whenever
  // the test looks at its effect.
  kind.m_fBuildTime = 100.0f;
  auto ship = run.MakeShip();
  zCStateHex* hex = run.Add(*ship, kHexA, 0, 0, 0, true);
  ASSERT_TRUE(hex->IsMain(&zCVhShipHex::StateActive));
  // Points at the hex's own array and not at a copy, so the null checks at the end read what the
  // hex holds by then.
  zCParticlesEmitter3dObject* const* low = hex->m_apLowLifeFx;
  ASSERT_NE(low[0], nullptr);
  ASSERT_NE(low[1], nullptr);
  EXPECT_EQ(low[0]->m_pNode, hex->m_pRootNode) << "the particles follow the hex";
  // Both limits are strict: 75 of 100 shows nothing and 74 starts the first emitter, 50 leaves the
  // second off and 49 starts it. The last row climbs back to 80 and shows that both stop again.
  const struct {
    zFloat life;
    bool orange, red;
  } ratios[] = {{100.0f, false, false}, {75.0f, false, false}, {74.0f, true, false}, {50.0f, true, false}, {49.0f, true, true}, {80.0f, false, false}};
  for (const auto& r : ratios) {
    hex->m_fLife = r.life;
    // A frame of no length makes the hex look at its life again without letting anything else move
    // on.
    run.Frame(*ship, 0.0f);
    EXPECT_EQ(low[0]->IsEmitting(), r.orange) << r.life;
    EXPECT_EQ(low[1]->IsEmitting(), r.red) << r.life;
  }

  EXPECT_EQ(hex->m_pRepairFx, nullptr);
  ship->m_fHexNuts = 1000.0f;
  hex->m_fLife = 50.0f;
  hex->Post(zCVhShipHex::kRepairCall);
  run.scene.FlushDeferredCalls();
  ASSERT_NE(hex->m_pRepairFx, nullptr);
  EXPECT_TRUE(hex->m_pRepairFx->IsEmitting());
  EXPECT_EQ(hex->m_pRepairFx->m_pNode, hex->m_pRootNode);
  hex->Post(zCVhShipHex::kRepairCall);
  run.scene.FlushDeferredCalls();
  EXPECT_EQ(hex->m_pRepairFx, nullptr) << "a stopped repair lets its effect go";

  // Repairing again, then killed: leaving the active state frees every instance.
  hex->Post(zCVhShipHex::kRepairCall);
  run.scene.FlushDeferredCalls();
  hex->Post(zCVhShipHex::kKillCall);
  run.scene.FlushDeferredCalls();
  EXPECT_EQ(hex->m_pRepairFx, nullptr);
  EXPECT_EQ(low[0], nullptr);
  EXPECT_EQ(low[1], nullptr);
  // Cleared pointers alone could hide an emitter left on the node, so the node itself must be
  // empty as well.
  EXPECT_EQ(hex->m_pRootNode->GetObjectCount(), 0u);
}

TEST(zVhShipHex, AReleasedHexTakesItsPendingCallsWithIt) {
  zSHexRun run;
  auto ship = run.MakeShip();
  zCStateHex* hex = run.Add(*ship, kHexA, 0, 0, 0, true);
  zCVhShipHex* other = run.Add(*ship, kHexA, 1, 0, 0, true);
  // Nothing is flushed here, so four calls for this hex and one for the other are waiting when the
  // hex is freed.
  hex->Post(zCVhShipHex::kRecycleCall);
  hex->Post(zCVhShipHex::kDisableCall, 2.0f);
  hex->Post(zCVhShipHex::kKillCall);
  hex->PostTo(hex->m_oReorientRt.m_oUseCall, static_cast<void*>(nullptr));
  other->Post(zCVhShipHex::kInvulnerableCall, true);
  run.manager.m_oHudManager.SetHoveredHex(hex);
  run.manager.m_oHudManager.SelectHex(hex);
  ship->AppendRemovedHex(hex);
  ship->FlushRemovedHexes();
  EXPECT_EQ(run.scene.m_oDeferredCalls.GetCount(), 1u) << "only the other hex's call is left";
  EXPECT_EQ(run.manager.m_oHudManager.GetHoveredHex(), nullptr) << "the HUD holds no freed hex";
  EXPECT_EQ(run.manager.m_oHudManager.GetSelectedHex(), nullptr);
  // A call left behind would now be delivered to a freed hex. The remaining one must still arrive,
  // so the removal may not simply empty the queue.
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(other->m_bInvulnerable);
  EXPECT_EQ(run.manager.m_oCollisionManager.GetLayer(1).m_uCount, 1u);
}

TEST(zVhShipHex, CollisionQueriesAnswerTheStructureOrTheInvulnerableDamageAndTheShipsFaction) {
  zSHexRun run;
  run.settings[kHexA].m_fStructurePoint = 250.0f;
  auto ship = run.MakeShip(true, 2);
  zCStateHex* hex = run.Add(*ship, kHexA, 0, 0, 0, true);
  // Hexes of another faction go on layer 9, while those on the player's ship are on layer 1.
  EXPECT_EQ(hex->m_iCollisionLayer, 9);
  zSVhCollisionContact contact;
  contact.m_pOther = hex->m_pCollisionEntry;
  // A contact asks the hex it touched for its damage and gets the full structure points, 250, or a
  // fixed 1000000 once the hex is invulnerable.
  EXPECT_EQ(zVhGetCollisionDamage(contact), 250.0f);
  EXPECT_EQ(zVhGetCollisionFaction(contact), 2);
  hex->m_bInvulnerable = true;
  EXPECT_EQ(zVhGetCollisionDamage(contact), 1000000.0f);
  const zSVhCollisionHit hit{nullptr, nullptr, zCVec3(), zCVec3(), 10.0f};
  // The 10 points of the hit are not taken from an invulnerable hex, and the projectile is
  // answered with the same large number as a contact.
  EXPECT_EQ(hex->OnProjectileHit(zSVhCollisionHitCall{hex->m_pCollisionEntry, &hit}), 1000000.0f);
  EXPECT_EQ(hex->m_fLife, 250.0f);
}

TEST(zVhShipHex, ABoostMakesTheShipsHexesIntangibleUntilItEnds) {
  zSHexRun run;
  auto ship = run.MakeShip();
  zCStateHex* hex = run.Add(*ship, kHexA, 0, 0, 0, true);
  // The layer is read through a reference, so its count follows the hex as it leaves and comes
  // back.
  const zSVhCollisionLayer& layer = run.manager.m_oCollisionManager.GetLayer(1);
  ASSERT_EQ(layer.m_uCount, 1u);
  ship->StartBoost(1.0f, 0.0f, 0.5f);
  // Starting or stopping a boost only posts calls to the hexes, so each change needs a flush
  // before the states can be read.
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(hex->IsWork(&zCVhShipHex::StateIntangible));
  EXPECT_EQ(layer.m_uCount, 0u) << "nothing touches an intangible hex";
  EXPECT_TRUE(hex->m_bGhost);
  ship->StopBoost();
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(hex->IsWork(&zCVhShipHex::StatePowered));
  EXPECT_EQ(layer.m_uCount, 1u);
  EXPECT_FALSE(hex->m_bGhost);
}

TEST(zVhShipHex, MovingAStartedHexPostsItsPlacementCallOnlyOnAChange) {
  zSHexRun run;
  auto ship = run.MakeShip(false);
  zCStateHex* hex = run.Add(*ship, kHexA, 0, 0);
  hex->SetCell(zCInt2(1, 0));
  EXPECT_EQ(run.scene.m_oDeferredCalls.GetCount(), 0u) << "no call before the effects start";
  ship->EnterRun();
  // Entering the run may leave calls of its own in the queue. They are cleared so that the counts
  // below belong to the moves alone.
  run.scene.FlushDeferredCalls();
  const zCInt2 cell = hex->GetCell();
  hex->SetCell(cell);
  // Six steps are a full turn, so the angle is the same after reduction and counts as no change.
  hex->SetAngle(hex->GetAngle() + 6);
  EXPECT_EQ(run.scene.m_oDeferredCalls.GetCount(), 0u) << "the same cell and the same angle mod 6";
  hex->SetCell(zCInt2(1, 1));
  hex->SetAngle(2);
  // The cell and the angle each post their own call, and two changes in a row are not merged into
  // one.
  ASSERT_EQ(run.scene.m_oDeferredCalls.GetCount(), 2u);
  EXPECT_EQ(run.scene.m_oDeferredCalls.Begin()->GetPayload()->m_pTarget, &hex->m_aoReceivers[zCVhShipHex::kPlacementChangedCall]);
  run.scene.FlushDeferredCalls();  // unarmed in the base: nothing happens
  EXPECT_TRUE(hex->IsMain(&zCVhShipHex::StatePlacement));
}

TEST(zVhShipHex, ADisabledExtensionTakesItsBuildSpotWhileTheHexWorksAndGivesItBack) {
  // In the second round the hex lies one column outside the grid, whose first is -4 + 1 = -3, and
  // only its extension is inside. The spot must be taken and given back all the same, without
  // relying on the hex's own cell.
  for (zInt column : {0, -4}) {
    SCOPED_TRACE(column == 0 ? "inside the grid" : "the hex's own cell outside the grid");
    zSHexRun run;
    run.settings[kHexA].m_vi2ShipHexExtFreeSpace.Append(zCInt2(1, 0));
    auto ship = run.MakeShip();
    zCStateHex* hex = run.Add(*ship, kHexA, column, 0, 0, true);
    ASSERT_TRUE(hex->IsMain(&zCVhShipHex::StateActive));
    const zCInt2 at = hex->GetExtCell(*hex->m_apExt[0]);
    zSVhShipGridCell* under = ship->m_oGrid.m_oGrid.FindCell(at.m_iX, at.m_iY);
    ASSERT_NE(under, nullptr);
    // The extension closes the cell to building without becoming its owner, so the two fields have
    // to be checked apart.
    EXPECT_EQ(under->m_uBuildable, 0u);
    EXPECT_EQ(under->m_pHex, nullptr) << "a disabled extension holds no cell";
    hex->Post(zCVhShipHex::kKillCall);
    run.scene.FlushDeferredCalls();
    // Killing the hex must open the spot again, or ground that nothing stands on would stay closed
    // for the rest of the run.
    EXPECT_EQ(under->m_uBuildable, 1u);
  }
}

TEST(zVhShipHex, ALaserFinishedAmongNineActiveWeaponsCompletesTheArsenalAchievement) {
  for (int active : {8, 9}) {
    SCOPED_TRACE(active);
    zSHexRun run;
    auto ship = run.MakeShip();
    // Fills rows of seven from the corner (-3, -3) and cycles through kinds 5 to 9, so the eighth
    // hex is at (-3, -2) and the ninth at (-2, -2), well away from the laser at (0, 3).
    for (int i = 0; i < active; ++i) run.Add(*ship, 5 + i % 5, i % 7 - 3, i / 7 - 3, 0, true);
    // Not placed, since the achievement is looked at when the laser's building finishes. The nine
    // other weapons must already be active by then, and with eight nothing is completed.
    zCStateHex* laser = run.Add(*ship, 4, 0, 3);
    laser->m_fBuildDuration = 0.5f;
    laser->Post(zCVhShipHex::kConfirmCall);
    run.scene.FlushDeferredCalls();
    run.Frame(*ship, 0.5f);
    ASSERT_TRUE(laser->IsMain(&zCVhShipHex::StateActive));
    EXPECT_EQ(run.player.m_abAchievementComplete[16], active == 9);
  }
}

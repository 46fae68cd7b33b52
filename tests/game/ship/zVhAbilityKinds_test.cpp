// The five abilities driven as a run drives them: the input record is written, the scene's deferred
// calls flushed, then the launcher updated, one frame at a time.

#include "game/ship/zVhAbility.h"

#include "common/reflection/zMetaClassLister.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zLocator.h"
#include "engine/game/zGameScene.h"
#include "game/records/zVhPlayer.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zHexGeometry.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexCommand.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr zFloat kPi = std::numbers::pi_v<zFloat>;

// Carries the settings into a library slot; the ship finds a hex kind through the slot's object.
class zCKindHexGo : public zIVhShipHexGo {
 public:
  explicit zCKindHexGo(zCVhShipHexSettings* settings) { m_pSettings = settings; }
};

// The buttons that went down in a frame.
struct zSPress {
  bool select = false;
  bool other = false;
  bool wheelUp = false;
  bool wheelDown = false;
};

// These values index both the settings array and the library's slots. The library has nothing
// bound at any other index, which the test of the failing preview relies on.
enum : zInt32 { kHexHolder = 0, kHexBuilt = 1, kHexKinds = 2 };

// A run on a scene with its launcher, a player, a library of two hex kinds and a 7 x 7 ship at
// the origin, in the run; the holder kind stands on cells (0, 0) and (1, 0), which are build spots.
struct zSAbilityKindRun {
  zSAbilityKindRun() {
    zIVhAbility::GetStaticMetaClass();
    zCVhShipHexSettings::GetStaticMetaClass();
    zCMetaClassLister::Get().InvokeStaticConstructors();
    // Each kind's settings learn their own library index before they are bound to the slot of that
    // number.
    for (zInt32 k = 0; k < kHexKinds; ++k) {
      settings[k].m_iLibraryIndex = k;
      gos.push_back(std::make_unique<zCKindHexGo>(&settings[k]));
      library.m_apShipHexes[k].Bind(gos.back().get(), 0);
    }
    library.m_pScene = &scene;
    manager.m_pScene = &scene;
    manager.m_pLibrary = &library;
    manager.m_pPlayer = &player;
    manager.m_oAbilityLauncher.Init(&manager, &scene);
    design.m_oShipShape.m_oGrid.SetSize(zCUInt2(7, 7));
    design.m_oShipShape.m_oGrid.m_i2Center = zCInt2(3, 3);
    ship = std::make_unique<zCVhShip>(&design);
    ship->m_pLibrary = &library;
    ship->m_iFaction = 1;
    // The ship needs its library before it is built and its run manager before it enters the run.
    // The design names no hexes, so the ones the tests use are added by hand afterwards.
    ship->Build();
    ship->m_pRunManager = &manager;
    ship->EnterRun();
    for (zInt x : {0, 1}) {
      zCVhShipHex* hex = ship->AddHex(kHexHolder, 0, zCInt2(x, 0), true);
      // The grid cell is filled in by hand: it must point to the hex that stands on it and be
      // marked as buildable, or the abilities would not take it as a build spot.
      zSVhShipGridCell& cell = ship->m_oGrid.m_oGrid.GetCell(x, 0);
      cell.m_pHex = hex;
      cell.m_uBuildable = 1;
      holders.push_back(hex);
    }
  }
  ~zSAbilityKindRun() {
    // The launcher stops first, while the ship and the journal still exist, since open abilities
    // point to both. A test that has already freed its ship leaves the pointer null, and the
    // release is then skipped.
    manager.m_oAbilityLauncher.Stop();
    if (ship) ship->Release();
  }

  zCVhAbilityLauncher* Launcher() { return &manager.m_oAbilityLauncher; }

  // One frame with the cursor on the cell and the buttons given as went down in it.
  void Frame(const zCInt2& cursorCell, zSPress press = {}, zFloat dt = 0.1f) {
    // The input must be written before the update that reads it. A press is followed by one more
    // frame in the tests before they look at the journal, because an ability's end shows only
    // then.
    Point(zHexCellCentre(cursorCell.m_iX, cursorCell.m_iY), press);
    scene.FlushDeferredCalls();
    manager.m_oAbilityLauncher.Update({dt, 0.0f});
  }
  void Point(const zCVec3& at, zSPress press) {
    // The whole record is reset first, so a press lasts for one call and has to be given again to
    // be repeated.
    zSVhRunInput& in = manager.m_oInput;
    in = zSVhRunInput{};
    in.m_v3GroundPoint = at;
    in.m_aoKeys[zSVhRunInput::kPrimary].m_bWentDown = press.select;
    in.m_aoKeys[zSVhRunInput::kSecondary].m_bWentDown = press.other;
    // The secondary button is also reported as held, while the primary one and the wheel only
    // report going down.
    in.m_aoKeys[zSVhRunInput::kSecondary].m_bDown = press.other;
    in.m_aoKeys[zSVhRunInput::kWheelUp].m_bWentDown = press.wheelUp;
    in.m_aoKeys[zSVhRunInput::kWheelDown].m_bWentDown = press.wheelDown;
  }
  // The owner callbacks write into the journal.
  void Watch(zIVhAbility* ability) {
    // The unary plus turns the lambda, which captures nothing, into a plain function pointer; the
    // journal reaches it through the void pointer. Call this before the first frame, as an ability
    // may cancel itself at once.
    ability->m_oOnConfirmed = {&journal, +[](void* j, zIVhAbility*) { static_cast<std::vector<std::string>*>(j)->push_back("confirmed"); }};
    ability->m_oOnCancelled = {&journal, +[](void* j, zIVhAbility*) { static_cast<std::vector<std::string>*>(j)->push_back("cancelled"); }};
  }

  // Members are destroyed in reverse order, and the order here counts: the ship goes before its
  // design, the library objects before the settings they point to, and the scene last.
  zCGameScene scene;
  zCVhLibraryGo library;
  zCVhRunManager manager;
  zCVhPlayer player;
  zCVhShipHexSettings settings[kHexKinds];
  std::vector<std::unique_ptr<zCKindHexGo>> gos;
  zCVhShipSettings design;
  std::unique_ptr<zCVhShip> ship;
  std::vector<zCVhShipHex*> holders;
  std::vector<std::string> journal;
};

}  // namespace

TEST(zVhAbilityKinds, AnglesStepToTheNextTheTableAllowsAndStayWhenItAllowsNone) {
  const bool onlyThree[6] = {false, false, false, true, false, false};
  const bool all[6] = {true, true, true, true, true, true};
  const bool none[6] = {};
  struct zSCase {
    // A pointer to the whole array keeps its length of six in the type, so it can be passed on by
    // reference.
    const bool (*valid)[6];
    zUInt from;
    bool forward;
    zUInt expected;
  } cases[] = {
      {&onlyThree, 0, true, 3}, {&onlyThree, 0, false, 3}, {&onlyThree, 3, true, 3},
      {&all, 5, true, 0},       {&all, 0, false, 5},       {&all, 2, true, 3},
      {&none, 2, true, 2},      {&none, 2, false, 2},
  };
  // With only angle 3 allowed, a step up from 0 passes 1 and 2, a step down passes 5 and 4, and a
  // step from 3 goes all the way round to 3 again. With all allowed, 5 steps up to 0 and 0 steps
  // down to 5.
  for (const zSCase& c : cases) {
    EXPECT_EQ(zVhStepValidAngle(c.from, c.forward, *c.valid), c.expected) << c.from << (c.forward ? " up" : " down");
  }
}

TEST(zVhAbilityKinds, APaidBuildTakesItsNutsOnlyWhenAffordableAndConfirmedOnAValidSpot) {
  // The hex costs 100 nuts by its default settings. 100 pays for it exactly and leaves 0, 99.5 is
  // not enough and stays untouched, and a cost factor of 0.5 takes 50 from 150.
  struct zSCase {
    zFloat nuts;
    zFloat costFactor;
    bool confirmed;
    zFloat nutsAfter;
  } cases[] = {
      {100.0f, 1.0f, true, 0.0f},    // exactly the cost
      {99.5f, 1.0f, false, 99.5f},   // short of it: cancelled at once
      {150.0f, 0.5f, true, 100.0f},  // the run's cost factor
  };
  for (const zSCase& c : cases) {
    zSAbilityKindRun run;
    run.ship->m_fHexNuts = c.nuts;
    run.manager.m_fHexNutCostFactor = c.costFactor;
    run.manager.m_fBuildTimeFactor = 2.0f;
    // The last three arguments say whether the build is free, how long a free one takes, and
    // whether the ability marks the build spots.
    zCVhBuildHexAbility* build = zVhCreateBuildHexAbility(run.Launcher(), kHexBuilt, 0, run.ship.get(), false, 0.0f, false);
    ASSERT_NE(build, nullptr);
    run.Watch(build);
    run.Frame(zCInt2(1, 0));
    // The preview is read while the ability is still open. After the confirmation the hex itself
    // stays on the ship, so the checks below go through this pointer and not through the ability.
    zCVhShipHex* preview = build->m_pPreviewHex;
    run.Frame(zCInt2(1, 0), {.select = true});
    run.Frame(zCInt2(1, 0));
    EXPECT_EQ(run.journal, (std::vector<std::string>{c.confirmed ? "confirmed" : "cancelled"})) << c.nuts;
    EXPECT_FLOAT_EQ(run.ship->m_fHexNuts, c.nutsAfter);
    // The counters for built hexes start at kBuiltHexes, one for each library index, and a
    // cancelled build leaves its own at 0.
    EXPECT_EQ(run.manager.m_oRunData.m_auCounters[zCVhRunData::kBuiltHexes + kHexBuilt], c.confirmed ? 1u : 0u);
    if (c.confirmed) {
      ASSERT_NE(preview, nullptr);
      EXPECT_EQ(preview->GetCell(), zCInt2(1, 0));
      EXPECT_FLOAT_EQ(preview->m_fBuildDuration, run.settings[kHexBuilt].m_fBuildTime * 2.0f);
      EXPECT_FALSE(preview->m_bBuiltForFree);
      // A confirmed preview becomes the built hex, so the ship has nothing to remove.
      EXPECT_TRUE(run.ship->m_apRemovedHexes.IsEmpty());
    } else {
      EXPECT_EQ(run.ship->m_apRemovedHexes.GetCount(), 1u) << "the preview goes with the ship's removals";
    }
  }
}

TEST(zVhAbilityKinds, ABuildOnAnInvalidCellWaitsAndACancelledOneLeavesItsPreviewToTheShip) {
  zSAbilityKindRun run;
  run.ship->m_fHexNuts = 500.0f;
  // Closing cell (1, 0) leaves (0, 0) as the one build spot, so the marks must tell the two
  // holders apart.
  run.ship->m_oGrid.m_oGrid.GetCell(1, 0).m_uBuildable = 0;  // not a build spot
  zCVhBuildHexAbility* build = zVhCreateBuildHexAbility(run.Launcher(), kHexBuilt, 0, run.ship.get(), false, 0.0f, true);
  run.Watch(build);
  run.Frame(zCInt2(2, 2));
  zCVhShipHex* preview = build->m_pPreviewHex;
  ASSERT_NE(preview, nullptr);
  // The marks and the preview's cell are checked after a second frame with the cursor unmoved,
  // once the selection is under way.
  run.Frame(zCInt2(2, 2));
  EXPECT_TRUE(run.holders[0]->m_bMarked) << "the spots are marked";
  EXPECT_FALSE(run.holders[1]->m_bMarked);
  EXPECT_EQ(preview->GetCell(), zCInt2(2, 2)) << "and the preview goes back to the cursor";
  run.Frame(zCInt2(2, 2), {.select = true});  // no hex under the cell: not a build spot
  run.Frame(zCInt2(2, 2));
  EXPECT_TRUE(run.journal.empty());
  // A press on an invalid cell neither ends the ability nor replaces its preview; it goes on
  // waiting for a valid one.
  EXPECT_EQ(build->m_pPreviewHex, preview);

  run.Frame(zCInt2(2, 2), {.other = true});
  run.Frame(zCInt2(2, 2));
  EXPECT_EQ(run.journal, (std::vector<std::string>{"cancelled"}));
  EXPECT_FALSE(run.holders[0]->m_bMarked);
  EXPECT_FLOAT_EQ(run.ship->m_fHexNuts, 500.0f);
  // The ability does not delete its preview on a cancel. It hands the hex to the ship's list of
  // removed hexes, and it must be the same hex that followed the cursor.
  ASSERT_EQ(run.ship->m_apRemovedHexes.GetCount(), 1u);
  EXPECT_EQ(run.ship->m_apRemovedHexes[0], preview);
}

TEST(zVhAbilityKinds, AFreeBuildMarksItsHexAndTheWheelTurnsThePreviewToValidAngles) {
  zSAbilityKindRun run;
  zCVhShipHexSettings& kind = run.settings[kHexBuilt];
  kind.m_bNeedAnglePositioning = true;
  // Only angle 3 stays allowed, so a single wheel step from 0 must land on 3 without stopping at 1
  // or 2.
  for (bool& valid : kind.m_abValidAngle) valid = false;
  kind.m_abValidAngle[3] = true;
  zCVhBuildHexAbility* build = zVhCreateBuildHexAbility(run.Launcher(), kHexBuilt, 0, run.ship.get(), true, 4.0f, false);
  run.Watch(build);
  run.Frame(zCInt2(0, 0));
  zCVhShipHex* preview = build->m_pPreviewHex;
  run.Frame(zCInt2(0, 0), {.wheelUp = true});
  EXPECT_EQ(build->m_iAngle, 3);
  EXPECT_EQ(preview->GetAngle(), 3u);
  run.Frame(zCInt2(0, 0), {.select = true});
  run.Frame(zCInt2(0, 0));
  EXPECT_EQ(run.journal, (std::vector<std::string>{"confirmed"}));
  EXPECT_TRUE(preview->m_bBuiltForFree);
  // A free build takes the duration passed to the ability, 4 s here, in place of the build time
  // from the settings. It is not counted among the built hexes either, as the next check shows.
  EXPECT_FLOAT_EQ(preview->m_fBuildDuration, 4.0f);
  EXPECT_EQ(run.manager.m_oRunData.m_auCounters[zCVhRunData::kBuiltHexes + kHexBuilt], 0u);
}

TEST(zVhAbilityKinds, ABuildWhosePreviewCannotBeMadeCancelsAtOnce) {
  zSAbilityKindRun run;
  // No hex kind is bound at index 7, so no preview can be made. The build is free, which rules out
  // a lack of nuts as the reason for the cancel.
  zCVhBuildHexAbility* build = zVhCreateBuildHexAbility(run.Launcher(), 7, 0, run.ship.get(), true, 0.0f, false);
  run.Watch(build);
  run.Frame(zCInt2(0, 0));
  run.Frame(zCInt2(0, 0));
  EXPECT_EQ(run.journal, (std::vector<std::string>{"cancelled"}));
}

TEST(zVhAbilityKinds, AReorientKeepsTheLastValidAngleAndACancelRestoresTheFirst) {
  zSAbilityKindRun run;
  zCVhShipHex* hex = run.holders[0];
  run.settings[kHexHolder].m_bNeedAnglePositioning = true;
  // The starting angle is 1 and not 0, so that the restore at the end can be told from a reset to
  // 0.
  hex->SetAngle(1);
  zCVhReorientHexAbility* turn = zVhCreateReorientHexAbility(run.Launcher(), hex, run.ship.get());
  run.Watch(turn);
  run.Frame(zCInt2(0, 0));
  run.Frame(zCInt2(0, 0), {.wheelUp = true});
  EXPECT_EQ(hex->GetAngle(), 2u) << "a hex without extensions is valid at every angle";

  // The cell under the hex stops being its: every placement there is invalid.
  run.ship->m_oGrid.m_oGrid.GetCell(0, 0).m_pHex = nullptr;
  // The wheel would turn the hex from 2 to 3, but the placement check now fails, so the last valid
  // angle has to come back.
  run.Frame(zCInt2(0, 0), {.wheelUp = true});
  EXPECT_EQ(hex->GetAngle(), 2u) << "the invalid angle is taken back";

  run.Frame(zCInt2(0, 0), {.other = true});
  run.Frame(zCInt2(0, 0));
  EXPECT_EQ(run.journal, (std::vector<std::string>{"cancelled"}));
  EXPECT_EQ(hex->GetAngle(), 1u);
  // The cell gets its hex back, so that grid and hex agree again when the ship is released.
  run.ship->m_oGrid.m_oGrid.GetCell(0, 0).m_pHex = hex;
}

TEST(zVhAbilityKinds, TheDirectionIsHeldWithinTheArcAndFallsBackToPlusZOnTheOrigin) {
  // Aim works on an ability outside any launcher: the origin, the base direction and the arc are
  // all this test sets.
  zCVhDirSelectAbility select;
  select.m_v3Origin = zCVec3(0.0f, 0.0f, 0.0f);
  select.m_v3BaseDir = zCVec3(0.0f, 0.0f, 1.0f);
  select.m_fArc = kPi / 2.0f;
  struct zSCase {
    zCVec3 cursor;
    zFloat angle;
    zFloat length;
  } cases[] = {
      {{10.0f, 0.0f, 10.0f}, 0.7854f, 14.1421f},
      {{-10.0f, 0.0f, -1.0f}, -0.7854f, 10.0499f},
      {{3.0f, 5.0f, 4.0f}, 0.6435f, 5.0f},  // the height is not looked at
      {{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
  };
  // An arc of 90 degrees allows 45 to each side. (10, 10) lies right on the edge at 0.7854. (-10,
  // -1) lies about 96 degrees to the other side and is held at -0.7854, while its length stays the
  // root of 101, 10.0499. (3, 4) is inside, with the angle 0.6435 and length 5.
  for (const zSCase& c : cases) {
    const zCVhDirSelectAbility::zSAim aim = select.Aim(c.cursor);
    EXPECT_NEAR(aim.m_fAngle, c.angle, 1e-4f) << c.cursor.m_fX << ", " << c.cursor.m_fZ;
    EXPECT_NEAR(aim.m_fLength, c.length, 1e-3f);
  }
  // On the origin the cursor gives no direction, and normalising a zero vector would not yield
  // one; the result must still be a unit vector.
  const zCVhDirSelectAbility::zSAim centre = select.Aim(zCVec3(0.0f, 0.0f, 0.0f));
  EXPECT_NEAR(centre.m_v3Direction.m_fX, 0.0f, 1e-6f);
  EXPECT_NEAR(centre.m_v3Direction.m_fZ, 1.0f, 1e-6f);
}

TEST(zVhAbilityKinds, ADirectionIsChosenWithTheSelectButtonAndEndsTheAbility) {
  zSAbilityKindRun run;
  zCVhDirSelectAbility* select =
      zVhCreateDirSelectAbility(run.Launcher(), zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, 1.0f), kPi / 2.0f);
  run.Watch(select);
  // The cursor has to be at an exact point and not at a cell's centre, so the steps of a frame are
  // made by hand here.
  run.Point(zCVec3(10.0f, 0.0f, 10.0f), {});
  run.scene.FlushDeferredCalls();
  run.Launcher()->Update({0.1f, 0.0f});
  run.Point(zCVec3(10.0f, 0.0f, 10.0f), {.select = true});
  run.Launcher()->Update({0.1f, 0.0f});
  // The angle is read before the next frame, which ends the ability. The cursor at (10, 10) lies
  // 45 degrees from +Z, a quarter of pi.
  EXPECT_NEAR(select->m_fAngle, kPi / 4.0f, 1e-4f);
  run.Frame(zCInt2(0, 0));
  EXPECT_EQ(run.journal, (std::vector<std::string>{"confirmed"}));
  EXPECT_TRUE(run.Launcher()->GetAbilities().IsEmpty()) << "no execute phase: done at the confirmation";
}

// 250 points over 5 s at dt 0.7: seven steps of 35, then the last one trimmed to 5.
TEST(zVhAbilityKinds, ARepairRestoresItsExactTotalAndNeverLiftsAHexAboveItsStructurePoints) {
  struct zSCase {
    zFloat structure;
    zFloat lifeBefore;
    std::vector<zFloat> lives;
  } cases[] = {
      {1000.0f, 0.0f, {35.0f, 70.0f, 105.0f, 140.0f, 175.0f, 210.0f, 245.0f, 250.0f, 250.0f}},
      {100.0f, 10.0f, {45.0f, 80.0f, 100.0f, 100.0f}},
  };
  // 250 points over 5 s are 50 a second, or 35 for a step of 0.7 s. The second hex starts at 10
  // with room for 100: it goes to 45 and 80, would reach 115 and is held at 100. The amount given
  // still grows by 35 each time, to 140 after four steps.
  for (const zSCase& c : cases) {
    zSAbilityKindRun run;
    run.settings[kHexHolder].m_fStructurePoint = c.structure;
    zCVhShipHex* hex = run.holders[1];
    hex->SwitchWork(&zCVhShipHex::StateUnpowered);
    hex->m_fLife = c.lifeBefore;
    zCVhRepairAbility* repair = zVhCreateRepairAbility(run.Launcher(), run.ship.get());
    EXPECT_FLOAT_EQ(repair->m_fRepairTotal, 250.0f);
    run.Watch(repair);
    // The frame of the press gives no life yet: the first value expected after it is a single full
    // step.
    run.Frame(zCInt2(1, 0), {.select = true});
    std::vector<zFloat> lives;
    zFloat repaired = 0.0f;
    for (size_t i = 0; i < c.lives.size(); ++i) {
      run.Frame(zCInt2(3, 3), {}, 0.7f);  // the cursor goes elsewhere: the target stays
      lives.push_back(hex->m_fLife);
      // The ability may be read only while the launcher still lists it. The last amount seen
      // before it leaves the list is the one compared below.
      if (!run.Launcher()->GetAbilities().IsEmpty()) repaired = repair->m_fRepaired;
    }
    EXPECT_EQ(lives, c.lives);
    EXPECT_FLOAT_EQ(repaired, c.structure == 1000.0f ? 250.0f : 140.0f) << "the amount given is counted, capped or not";
  }
}

TEST(zVhAbilityKinds, ARepairEndsWhenItsHexStopsBeingRepairable) {
  zSAbilityKindRun run;
  zCVhShipHex* hex = run.holders[0];
  hex->SwitchWork(&zCVhShipHex::StatePowered);
  hex->m_fLife = 0.0f;
  run.settings[kHexHolder].m_fStructurePoint = 1000.0f;
  zCVhRepairAbility* repair = zVhCreateRepairAbility(run.Launcher(), run.ship.get());
  run.Watch(repair);
  // The press lands on a cell without a hex. The repair must stay open and accept the next press
  // on a real one.
  run.Frame(zCInt2(2, 2), {.select = true});
  run.Frame(zCInt2(2, 2));
  EXPECT_TRUE(run.journal.empty()) << "an empty cell cannot be repaired";
  run.Frame(zCInt2(0, 0), {.select = true});
  run.Frame(zCInt2(0, 0), {}, 1.0f);
  EXPECT_FLOAT_EQ(hex->m_fLife, 50.0f);
  // A hex being recycled can no longer be repaired. The two frames of a second each would add 100
  // more if the repair went on; instead the life stays at 50 and the ability leaves the launcher.
  hex->SwitchWork(&zCVhShipHex::StateRecycling);
  run.Frame(zCInt2(0, 0), {}, 1.0f);
  run.Frame(zCInt2(0, 0), {}, 1.0f);
  EXPECT_FLOAT_EQ(hex->m_fLife, 50.0f) << "what was given stays";
  EXPECT_TRUE(run.Launcher()->GetAbilities().IsEmpty());
}

// The strike's contacts reach enemy hexes through their contact handling: each command hex counts
// once.
TEST(zVhAbilityKinds, ANukeCompletesItsAchievementFromTheSecondEnemyHexHit) {
  for (zUInt32 hexesHit : {1u, 2u}) {
    zSAbilityKindRun run;
    // The run's ship changes to faction 2, so that its hexes count as the enemy's for the strike.
    run.ship->m_iFaction = 2;
    zCVhZoneStrikeAbility* strike = zVhCreateZoneStrikeAbility(zCQuaternion::Identity, run.Launcher(),
                                                               zCVec3(0.0f, 0.0f, 0.0f), 20.0f, 5.0f);
    strike->m_bNuke = true;
    run.Frame(zCInt2(1, 1), {.select = true});
    run.Frame(zCInt2(1, 1));
    ASSERT_TRUE(strike->IsState(&zIVhAbility::StateExecuting));
    // Only the enemy's command bridges count; the other hexes take the damage all the same.
    zCVhShipHexCommandSettings bridgeKind;
    // The bridges are not placed in the ship's grid; they only point to the ship, which tells
    // whose they are. They are declared after their settings and the run, so they are destroyed
    // before both.
    std::vector<std::unique_ptr<zCVhShipHex>> bridges;
    for (zUInt32 i = 0; i < hexesHit; ++i) {
      bridges.emplace_back(bridgeKind.CreateHex());
      bridges.back()->m_pShip = run.ship.get();
      // Each round hits one plain holder and one bridge. Both lose life, but only the bridge may
      // raise the hit count, so the count equals the number of rounds.
      for (zCVhShipHex* hex : {run.holders[i], bridges.back().get()}) {
        zCVhCollisionBody body;
        // Both of the strike's collision entries touch the hex in the same pass. The life must
        // fall from 100 to 95 and not to 90, and the hex must count as one hit.
        body.m_aoContacts.Append(zSVhCollisionContact{zCVec3(1.0f, 0.0f, 0.0f), 1.0f, strike->m_apCollisionEntries[0]});
        body.m_aoContacts.Append(zSVhCollisionContact{zCVec3(1.0f, 0.0f, 0.0f), 1.0f, strike->m_apCollisionEntries[1]});
        hex->m_fLife = 100.0f;
        hex->ApplyContactDamage(body);
        EXPECT_FLOAT_EQ(hex->m_fLife, 95.0f) << "the strike's damage, once per hex";
      }
    }
    EXPECT_EQ(strike->m_uHexHits, hexesHit);
    // Six frames of one second outlast the strike's five. The achievement is looked at only after
    // the strike has ended.
    for (int frame = 0; frame < 6; ++frame) run.Frame(zCInt2(1, 1), {}, 1.0f);
    EXPECT_TRUE(run.Launcher()->GetAbilities().IsEmpty()) << "five seconds, then done";
    EXPECT_EQ(run.player.m_abAchievementComplete[zCVhZoneStrikeAbility::kNukeAchievement], hexesHit >= 2) << hexesHit;
  }
}

TEST(zVhAbilityKinds, TheFirstLandingArmsTheZoneAtItsTargetUntilTheStrikeEnds) {
  zSAbilityKindRun run;
  zCVhZoneStrikeAbility* strike = zVhCreateZoneStrikeAbility(zCQuaternion::Identity, run.Launcher(),
                                                             zCVec3(0.0f, 0.0f, 0.0f), 20.0f, 5.0f);
  const zCVhRunCollisionManager& collisions = run.manager.m_oCollisionManager;
  run.Frame(zCInt2(1, 1), {.select = true});
  // The cursor moves on to (2, 2) after the confirmation, so the target checked below can only
  // come from the press on (1, 1).
  run.Frame(zCInt2(2, 2));
  ASSERT_TRUE(strike->IsState(&zIVhAbility::StateExecuting));
  EXPECT_EQ(collisions.GetLayer(14).m_uCount, 0u) << "nothing lands before the first locator";

  // The first landing puts one entry on layer 14 and the other on layer 6. The second landing must
  // not add them again, which is why the count stays at 1.
  strike->OnLocatorLanded(3);
  strike->OnLocatorLanded(5);
  EXPECT_EQ(collisions.GetLayer(14).m_pFirst, strike->m_apCollisionEntries[0]);
  EXPECT_EQ(collisions.GetLayer(6).m_pFirst, strike->m_apCollisionEntries[1]);
  EXPECT_EQ(collisions.GetLayer(14).m_uCount, 1u) << "armed once";
  const zCVec3 target = zHexCellCentre(1, 1);
  EXPECT_FLOAT_EQ(strike->m_apCollisionEntries[1]->m_v3Position.m_fZ, target.m_fZ);
  // The previous position is set to the target as well, so the entry does not appear to have moved
  // there from elsewhere.
  EXPECT_FLOAT_EQ(strike->m_apCollisionEntries[1]->m_v3PrevPosition.m_fX, target.m_fX);
  EXPECT_FLOAT_EQ(strike->m_apCollisionEntries[0]->GetRadius(), 20.0f);

  // A contact of an entry finishes the strike early.
  zVhCollisionBodyNotify(*strike->m_apCollisionEntries[0]);
  // The next update ends the strike and takes both entries off their layers, so nothing in the
  // collision manager points to them any more.
  run.Frame(zCInt2(1, 1));
  EXPECT_TRUE(run.Launcher()->GetAbilities().IsEmpty());
  EXPECT_EQ(collisions.GetLayer(14).m_uCount, 0u);
  EXPECT_EQ(collisions.GetLayer(6).m_uCount, 0u);
}

TEST(zVhAbilityKinds, TheZoneArmsWhenItsFirstBoundLocatorComesDownToTheGround) {
  zSAbilityKindRun run;
  zCVhZoneStrikeAbility* strike = zVhCreateZoneStrikeAbility(zCQuaternion::Identity, run.Launcher(),
                                                             zCVec3(0.0f, 0.0f, 0.0f), 20.0f, 5.0f);
  // Locator 2 stands on a named point of its own; the others are bound to nothing and never land.
  zCLocator point;
  zCMatrix4::SetTranslationMatrix(point.m_m4Transform, zCVec3(0.0f, 4.0f, 0.0f));
  strike->m_aoZoneLocators[2].m_pDummy = &point;
  run.Frame(zCInt2(1, 1), {.select = true});
  run.Frame(zCInt2(1, 1));
  ASSERT_TRUE(strike->IsState(&zIVhAbility::StateExecuting));
  // One more update with the locator at height 4 shows that time alone does not arm the zone.
  run.Frame(zCInt2(1, 1));
  EXPECT_FALSE(strike->IsArmed()) << "still in the air";

  zCMatrix4::SetTranslationMatrix(point.m_m4Transform, zCVec3(0.0f, 0.0f, 0.0f));
  run.Frame(zCInt2(1, 1));
  EXPECT_TRUE(strike->IsArmed()) << "a height of 0 is the ground";
  EXPECT_TRUE(strike->m_abLanded[2]);
  // The locators bound to nothing must not pass for landed, so locator 2 is the only one flagged.
  EXPECT_EQ(std::count(std::begin(strike->m_abLanded), std::end(strike->m_abLanded), true), 1);
  EXPECT_EQ(run.manager.m_oCollisionManager.GetLayer(14).m_pFirst, strike->m_apCollisionEntries[0]);
}

// The ship picture of the HUD: the refreshes it was told to make.
struct zSHudRefreshes {
  void Refresh(const void*) { ++count; }
  int count = 0;
};

TEST(zVhAbilityKinds, ABuildShowsTheShipsBuildViewAndOnlyACancelTellsTheHudOfAShipThatMarksSpots) {
  for (bool cancel : {true, false}) {
    // Declared before the run so that it outlives it: the ship keeps a callback to this object.
    zSHudRefreshes hud;
    zSAbilityKindRun run;
    run.ship->m_bMarksBuildSpots = true;
    run.ship->m_oHudRefresh = zCMemberCallback::Make<zSHudRefreshes, &zSHudRefreshes::Refresh>(&hud);
    // With (1, 0) closed, one holder stands on a build spot and the other does not, so the red
    // tint must differ between them.
    run.ship->m_oGrid.m_oGrid.GetCell(1, 0).m_uBuildable = 0;
    zVhCreateBuildHexAbility(run.Launcher(), kHexBuilt, 0, run.ship.get(), true, 0.0f, false);
    run.Frame(zCInt2(2, 2));
    run.Frame(zCInt2(2, 2));
    EXPECT_TRUE(run.holders[0]->m_bMarked) << "the ship's own marking, without the ability's flag";
    EXPECT_TRUE(run.holders[0]->m_bBuildView);
    EXPECT_TRUE(run.holders[1]->m_bBuildView);
    EXPECT_FALSE(run.holders[0]->m_bRedTint) << "on a build spot";
    EXPECT_TRUE(run.holders[1]->m_bRedTint) << "on a cell no build may take";

    if (cancel) {
      run.Frame(zCInt2(2, 2), {.other = true});
    } else {
      // The cursor has to move to the open spot (0, 0) first, as a press on (2, 2) would only
      // leave the build waiting.
      run.Frame(zCInt2(0, 0));
      run.Frame(zCInt2(0, 0), {.select = true});
    }
    run.Frame(zCInt2(0, 0));
    EXPECT_TRUE(run.Launcher()->GetAbilities().IsEmpty());
    EXPECT_EQ(hud.count, cancel ? 1 : 0) << cancel;
    // The build view and its tint are taken off both holders whichever way the build ended.
    for (zCVhShipHex* holder : run.holders) {
      EXPECT_FALSE(holder->m_bBuildView);
      EXPECT_FALSE(holder->m_bRedTint);
    }
  }
}

TEST(zVhAbilityKinds, TheZoneVisualFollowsTheCursorAndTheLaunchShowsBothAnimatedMeshes) {
  zSAbilityKindRun run;
  const zCVec3 gun(3.0f, 0.0f, 4.0f);
  zCVhZoneStrikeAbility* strike = zVhCreateZoneStrikeAbility(zCQuaternion::Identity, run.Launcher(), gun, 20.0f, 5.0f);
  // These refer to parts of the ability itself and hold only while the launcher keeps the strike.
  const zCVhZoneStrikeAbility::zSVisual& launch = strike->m_oLaunchVisual;
  const zCVhZoneStrikeAbility::zSVisual& zone = strike->m_oZoneVisual;
  ASSERT_NE(launch.m_pNode, nullptr);
  ASSERT_NE(zone.m_pNode, nullptr);
  EXPECT_EQ(launch.m_pNode->GetPosition(), gun);
  EXPECT_EQ(strike->m_aoZoneLocators[0].m_pNode, zone.m_pNode) << "the zone's locators hang on its visual";
  EXPECT_FALSE(launch.m_pAnimated->IsVisible());
  EXPECT_FALSE(zone.m_pAnimated->IsVisible());

  // While the cell is being chosen, the zone's node moves to the centre of the cell under the
  // cursor; the launch visual has its place at the gun from the start.
  run.Frame(zCInt2(2, 1));
  run.Frame(zCInt2(2, 1));
  EXPECT_EQ(zone.m_pNode->GetPosition(), zHexCellCentre(2, 1));
  run.Frame(zCInt2(1, 1), {.select = true});
  // The cursor goes to (3, 3) right after the press, so a zone that still followed it would show
  // up in the position check.
  run.Frame(zCInt2(3, 3));
  ASSERT_TRUE(strike->IsState(&zIVhAbility::StateExecuting));
  EXPECT_EQ(zone.m_pNode->GetPosition(), zHexCellCentre(1, 1)) << "the zone stays where it was confirmed";
  EXPECT_TRUE(launch.m_pAnimated->IsVisible());
  EXPECT_TRUE(zone.m_pAnimated->IsVisible());
}

// A ship freed while a build is still selecting on it (the run's end takes the player's ship with
// the build open): the build lets go of the ship as it goes and is freed at the launcher's next
// update, which no longer reaches the freed ship or its preview.
TEST(zVhAbilityKinds, AShipFreedWhileABuildSelectsOnItTakesTheBuildAlongAndTheNextUpdateLeavesIt) {
  zSAbilityKindRun run;
  run.ship->m_fHexNuts = 500.0f;
  zCVhBuildHexAbility* build = zVhCreateBuildHexAbility(run.Launcher(), kHexBuilt, 0, run.ship.get(), false, 0.0f, true);
  run.Watch(build);
  run.Frame(zCInt2(2, 2));
  ASSERT_NE(build->m_pPreviewHex, nullptr);
  ASSERT_EQ(run.Launcher()->m_pCurrent, build);
  // The ship is released while the build is the launcher's current ability. The build must drop
  // its pointers to ship and preview within this call, before any further update.
  run.ship->Release();
  EXPECT_EQ(build->m_pShip, nullptr) << "the build holds nothing of the freed ship";
  EXPECT_EQ(build->m_pPreviewHex, nullptr);
  // The ship's memory goes before the next frame runs. The null pointer also keeps the run's
  // destructor from releasing it a second time.
  run.ship.reset();
  run.Frame(zCInt2(2, 2));
  EXPECT_EQ(run.Launcher()->m_pCurrent, nullptr) << "and is freed at the next update";
  EXPECT_TRUE(run.Launcher()->GetAbilities().IsEmpty());
  EXPECT_TRUE(run.journal.empty()) << "without telling its owner, as the run's stop";
}

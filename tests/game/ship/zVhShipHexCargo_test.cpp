/*
 * Places cargo and empty hexes on a test ship and steps it frame by frame to check how they load,
 * glow, change looks and run their abilities. Most tests start from zSCargoRun, whose settings
 * object is shared by the cargo hexes built from it, so a change to it can reach hexes already
 * placed. An ability is started through its use call and then works through the frames that
 * follow. Calls sent with Post are deferred and take effect once the scene's deferred calls are
 * flushed. Settings are tested apart from any ship, by feeding recorded values or seed files to
 * their serialization and by registering them directly.
 */
#include "game/ship/zVhShipHexCargo.h"

#include "common/math/zRandom.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zRecordingSerializer.h"
#include "common/reflection/zObjectSerialization.h"
#include "game/ship/zVhShipHexCommand.h"
#include "game/ship/zVhShipHexEmpty.h"
#include "game/ship/zVhShipHexFactory.h"
#include "zOldVersionFile.h"
#include "zVhParticleProbe.h"
#include "zTestSerialize.h"
#include "zVhKindRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Slots of the run's hex library. Slot 0 is left alone, as the library's hex 0 takes a cell whose
// hex is removed.
enum : zInt32 { kCargo = 1, kEmpty = 2 };

struct zSCargoRun : zSVhKindRun {
  zSCargoRun() {
    // Points into the object the slot holds, so it is valid as long as the run and needs no
    // release.
    settings = &Slot(kCargo, std::make_unique<zCVhShipHexCargoGo>())->m_oShipHexSettings;
    settings->m_uCargoValue = 40;
    settings->m_fAlimIntensityTarget = 0.5f;
    // The test ship has no generator: the abilities ask for no power.
    for (zCVhShipHexSpecialAbilitySettings* ability : settings->GetCargoAbilities()) {
      // With no power and no price asked, whether an ability can be used depends only on what a
      // test sets afterwards.
      ability->m_bEnable = true;
      ability->m_uPower = 0;
      ability->m_fHexNut = 0.0f;
    }
    Slot(kEmpty, std::make_unique<zCVhShipHexEmptyGo>());
  }
  zCVhShipHexCargoSettings* settings = nullptr;
};

// Returns the values in the order they are written, which is the order a loader reads them back,
// so the result can be fed to one as the contents of a file.
std::vector<std::string> SavedValues(zISerializable& object) {
  zCRecordingSerializer saver(true);
  EXPECT_TRUE(object.Serialize(saver));
  std::vector<std::string> values;
  for (const auto& op : saver.ops) values.push_back(op.value);
  return values;
}

// Looks the record up by address; the index Find reports is not needed.
bool Lists(const zCVhShipHex& hex, zCVhShipHexSpecialAbilityRt& rt) {
  zUInt at = 0;
  return hex.m_apAbilityRt.Find(&rt, &at);
}

}  // namespace

// Version 1 of the cargo settings stored the base's values alone, and version 0 had two more
// numbers behind them that are now read and dropped. The input is built the same way: the base's
// saved values, plus two nines for version 0.
TEST(zVhShipHexCargo, OlderFilesLoadWithTheDefaultsAndVersion0SkipsTwoNumbers) {
  zStartProgramRegistry();
  zCVhShipHexSettings base;
  base.m_fStructurePoint = 321.0f;
  for (zUInt16 minor : {zUInt16(0), zUInt16(1)}) {
    SCOPED_TRACE(minor);
    std::vector<std::string> input = SavedValues(base);
    if (minor == 0) input.insert(input.end(), {"9", "9"});
    zCRecordingSerializer loader(false);
    // Every class is declared stored at its current version, so the line after the loop makes the
    // cargo settings the only old part of the input.
    for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
      loader.storedVersions[meta->GetId()] = {meta->GetVersion().m_u16Major, meta->GetVersion().m_u16Minor};
    }
    loader.storedVersions[zCVhShipHexCargoSettings::GetStaticClassId()] = {1, minor};
    loader.Feed(input);
    zCVhShipHexCargoSettings loaded;
    // Set by hand before loading, so the check below can tell a field left alone from one that was
    // overwritten.
    loaded.m_fPlunderValue = 1.0f;
    ASSERT_TRUE(loaded.Serialize(loader));
    EXPECT_EQ(loader.nextInput, input.size()) << "every stored value consumed";
    EXPECT_EQ(loaded.m_fStructurePoint, 321.0f);
    EXPECT_EQ(loaded.m_fPlunderValue, 1.0f) << "not in the file: left as it was";
    EXPECT_EQ(loaded.m_fExpertRepairValue, 200.0f);
    EXPECT_EQ(loaded.m_oExpertAbilitySettings.m_fDuration, 5.0f);
    EXPECT_FALSE(loaded.m_bAiNetwork);

    // One number short of version 0's two fails, and says so once.
    if (minor != 0) continue;
    // Leaves one of the two nines. The versions are copied from the first loader, so the missing
    // number is the only difference from the load that worked.
    input.pop_back();
    zCRecordingSerializer shortLoader(false);
    shortLoader.storedVersions = loader.storedVersions;
    shortLoader.Feed(input);
    zCVhShipHexCargoSettings cut;
    zExpectRefusedWithOneErrorLine(cut, shortLoader);
  }
}

// A distance of -1 means cut off from the network. It only counts for a kind that has the network:
// the first hex keeps its value of 40 at -1, while the second drops to 0 and gets its 40 back at a
// distance of 2.
TEST(zVhShipHexCargo, ANetworkCargoCutOffIsWorthNothingAndDoesNotGlow) {
  zSCargoRun run;
  auto ship = run.MakeShip();
  auto* plain = run.Add<zCVhShipHexCargo>(*ship, kCargo, 0, 0);
  EXPECT_FALSE(plain->HasAiNetwork());
  plain->m_iNetworkDistance = -1;
  EXPECT_EQ(plain->GetCargoValue(), 40u) << "outside the network the value stands";

  run.settings->m_bAiNetwork = true;
  EXPECT_TRUE(run.settings->HasAiNetwork());
  auto* cargo = run.Add<zCVhShipHexCargo>(*ship, kCargo, 1, 0);
  ASSERT_TRUE(cargo->IsWork(&zCVhShipHex::StatePowered));
  cargo->m_iNetworkDistance = -1;
  run.Frame(*ship, 0.1f);
  // Set anew after the frame, so that neither the value nor the next frame rests on what the
  // update left in the field.
  cargo->m_iNetworkDistance = -1;
  EXPECT_EQ(cargo->GetCargoValue(), 0u);
  run.Frame(*ship, 0.1f);
  EXPECT_EQ(cargo->m_fAlimTarget, 0.0f);
  cargo->m_iNetworkDistance = 2;
  EXPECT_EQ(cargo->GetCargoValue(), 40u);
  run.Frame(*ship, 0.1f);
  cargo->m_iNetworkDistance = 2;
  run.Frame(*ship, 0.1f);
  // The glow target from the fixture's settings, back in full once the hex is connected.
  EXPECT_EQ(cargo->m_fAlimTarget, 0.5f);
}

TEST(zVhShipHexEmpty, AlwaysOnFiledAsAnEmptySlotAndStaysAsAWreck) {
  zSCargoRun run;
  auto ship = run.MakeShip();
  auto* empty = run.Add<zCVhShipHexEmpty>(*ship, kEmpty, 0, 0);
  ship->m_bPowerCut = true;
  // With the ship's power cut, an ordinary refresh would have reason to switch the hex off; the
  // empty hex stays in its powered state.
  empty->RefreshPower();
  EXPECT_TRUE(empty->IsWork(&zCVhShipHex::StatePowered));
  EXPECT_EQ(empty->m_oPositioningNode.m_iKind, 2);
  empty->Post(zCVhShipHex::kDestroyedCall);
  run.scene.FlushDeferredCalls();
  // The flush delivers the posted call and the frame lets the state change settle. The hex stays
  // in the ship's list as a wreck, unlike a plundered cargo hex, which is removed.
  run.Frame(*ship, 0.5f);
  EXPECT_TRUE(empty->IsMain(&zCVhShipHex::StateWreck));
  EXPECT_EQ(ship->m_oHexes.GetCount(), 1u);
}

// The hand seeds of the object fuzz targets that older versions of the kinds wrote load as those
// versions read.
TEST(zVhShipHexCargo, TheOlderSeedsOfTheKindsLoad) {
  zStartProgramRegistry();
  for (const char* name : {"zCVhShipHexCargoSettings-1.0", "zCVhShipHexCargoSettings-1.1", "zCVhShipHexCommandSettings-1.1",
                           "zCVhShipHexFactorySettings-1.2"}) {
    SCOPED_TRACE(name);
    zCTArray<zISerializable*> objects;
    ASSERT_TRUE(zLoadTextSeed(name, objects));
    ASSERT_EQ(objects.GetCount(), 1u);
    // The type of the loaded object decides which values are checked. An object of none of the
    // three types fails at the null check in the last branch.
    if (auto* cargo = dynamic_cast<zCVhShipHexCargoSettings*>(objects[0])) {
      EXPECT_EQ(cargo->m_uCargoValue, 30u);
      EXPECT_EQ(cargo->m_fPlunderValue, 500.0f);
    } else if (auto* command = dynamic_cast<zCVhShipHexCommandSettings*>(objects[0])) {
      EXPECT_EQ(command->m_fStructurePoint, 250.0f);
      EXPECT_EQ(command->m_fSpaceCreditPerSec, 5.0f);
    } else {
      auto* factory = dynamic_cast<zCVhShipHexFactorySettings*>(objects[0]);
      ASSERT_NE(factory, nullptr);
      EXPECT_EQ(factory->m_fSpaceCreditPerSec, 7.0f);
    }
    // The loaded objects belong to the test and are deleted through their own class's metadata, as
    // the list holds them by their base type only.
    for (zISerializable* object : objects) zDeleteInstance(*object->GetMetaClass(), object);
  }
}

// The repair value of 200 is spread over the ability's 5 seconds, so 40 points a second, or 20 in
// each half-second frame. Ten frames bring the damaged neighbour from 10 to 210.
TEST(zVhShipHexCargo, ExpertRepairsTheCompanysNeighboursFortyPointsASecond) {
  zSCargoRun run;
  run.settings->m_iCompanyIndex = 2;
  auto ship = run.MakeShip();
  auto* cargo = run.Add<zCVhShipHexCargo>(*ship, kCargo, 0, 0);
  auto* same = run.Add<zCVhShipHexCargo>(*ship, kCargo, 1, 0);
  // Built from the other slot, whose settings were not given company 2. It is damaged just like
  // the first neighbour, so the company is what keeps the repair from it.
  auto* other = run.Add<zCVhShipHex>(*ship, kEmpty, 0, 1);
  same->m_fLife = other->m_fLife = 10.0f;
  ship->m_fHexNuts = 50.0f;
  run.settings->m_oExpertAbilitySettings.m_fHexNut = 20.0f;
  ASSERT_TRUE(cargo->IsAbilityUsable(cargo->m_oExpertRt));
  // The hex menu fires the ability's activation.
  cargo->m_oExpertRt.m_oUseCall.Invoke(nullptr);
  EXPECT_EQ(ship->m_fHexNuts, 30.0f) << "paid";
  EXPECT_FALSE(cargo->IsAbilityUsable(cargo->m_oPlunderRt)) << "a timed ability blocks the others";
  for (int i = 0; i < 10; ++i) run.Frame(*ship, 0.5f);
  EXPECT_FLOAT_EQ(same->m_fLife, 210.0f) << "200 in all";
  EXPECT_EQ(other->m_fLife, 10.0f);
  EXPECT_FALSE(zCVhShipHex::IsSpecialAbilityActive(cargo->m_oExpertRt)) << "ended with its duration";
  EXPECT_FALSE(cargo->m_oPlunderRt.m_bBlocked) << "and freed the others";
  // One frame beyond the duration: the repair must not run on.
  run.Frame(*ship, 0.5f);
  EXPECT_FLOAT_EQ(same->m_fLife, 210.0f);
}

// The ability list is made when a hex is added, so each change of settings, faction or upgrade
// level is followed by a new hex. Cargo abilities come first, in the order expert, plunder, spawn
// random, clear shield, and the base's come behind them.
TEST(zVhShipHexCargo, TheAbilitiesComeBeforeTheBaseOnesOnThePlayersSideOnly) {
  zSCargoRun run;
  run.settings->m_oPlunderAbilitySettings.m_bEnable = false;
  run.settings->m_aoBuildAbilitySettings[0].m_bEnable = true;
  auto ship = run.MakeShip();
  auto* cargo = run.Add<zCVhShipHexCargo>(*ship, kCargo, 0, 0);
  // Three cargo abilities, as plunder is off, and the first of the base's.
  ASSERT_EQ(cargo->m_apAbilityRt.GetCount(), 4u);
  EXPECT_EQ(cargo->m_apAbilityRt[0], &cargo->m_oExpertRt);
  EXPECT_EQ(cargo->m_apAbilityRt[1], &cargo->m_oSpawnRandomRt) << "a disabled ability is not listed";
  EXPECT_EQ(cargo->m_apAbilityRt[2], &cargo->m_oClearShieldRt);
  EXPECT_EQ(cargo->m_apAbilityRt[3], &cargo->m_aoAbilityRt[0]);
  EXPECT_EQ(cargo->m_oPlunderRt.m_pAbilitySettings, &run.settings->m_oPlunderAbilitySettings) << "bound all the same";

  // Another side's ship lists none.
  ship->m_iFaction = 2;
  auto* enemy = run.Add<zCVhShipHexCargo>(*ship, kCargo, 1, 0);
  EXPECT_TRUE(enemy->m_apAbilityRt.IsEmpty());

  // A logbook ability waits for the player's upgrade of the kind beyond its place among the offered.
  ship->m_iFaction = 1;
  run.settings->m_oClearShieldAbilitySettings.m_bLogbook = true;
  run.settings->m_apActiveAbilities.Clear();
  // The offered list is written by hand with all four abilities, the disabled plunder included,
  // which puts clear shield at place 3. Its level must be greater than its place: 3 is too low, 4
  // is enough.
  for (zCVhShipHexSpecialAbilitySettings* ability : run.settings->GetCargoAbilities()) run.settings->m_apActiveAbilities.Append(ability);
  run.player.m_aoShipHexUnlock[kCargo].m_uUpgradeLevel = 3;
  auto* low = run.Add<zCVhShipHexCargo>(*ship, kCargo, 2, 0);
  EXPECT_FALSE(Lists(*low, low->m_oClearShieldRt)) << "place 3 needs level 4";
  run.player.m_aoShipHexUnlock[kCargo].m_uUpgradeLevel = 4;
  auto* high = run.Add<zCVhShipHexCargo>(*ship, kCargo, 3, 0);
  EXPECT_TRUE(Lists(*high, high->m_oClearShieldRt));

  // Stopped, the hex runs no ability.
  high->ReleaseFx();
  // Releasing empties the list and also unbinds the records from the settings.
  EXPECT_TRUE(high->m_apAbilityRt.IsEmpty());
  EXPECT_EQ(high->m_oExpertRt.m_pAbilitySettings, nullptr);
}

// The Plunder effect of a hex off the ship's centre is drawn where its particles are born, on the
// hex: its instance stands in world space (an instance hung under the hex's node was carried by the
// node a second time), and its particles fly with the ship.
TEST(zVhShipHexCargo, ThePlunderEffectIsDrawnOnTheHexAndFliesWithTheShip) {
  zSCargoRun run;
  run.settings->m_iCategory = 3;
  zSTestParticleProbe plunder(run.scene);
  run.settings->m_pPlunderFx.Bind(&plunder.m_oGo, 0);
  // Without friction the ship keeps the velocity given below, so the particles can be compared
  // with it exactly.
  run.design.m_fShipNavFriction = 0.0f;
  {
    auto ship = run.MakeShip();
    const zCVec3 flight(0.0f, 0.0f, 5.0f);
    *ship->GetVelocity() = flight;
    // Needed though not used: a plunder is refused while the ship has only one cargo hex.
    run.Add<zCVhShipHexCargo>(*ship, kCargo, 0, 0);
    auto* cargo = run.Add<zCVhShipHexCargo>(*ship, kCargo, 2, 1);
    run.Frame(*ship, 0.0f);
    // Brings the world matrices up to date, as the positions below are read from them.
    run.scene.m_oSceneGraph.m_oRoot.UpdateTransforms(true);
    ASSERT_NE(cargo->m_pPlunderFx, nullptr);
    cargo->m_oPlunderRt.m_oUseCall.Invoke(nullptr);
    run.Frame(*ship, 0.5f);
    zCParticlesEmitter3dObject& fx = *cargo->m_pPlunderFx;
    ASSERT_EQ(fx.GetLivingCount(), 10u);
    const zCVec3 hex = cargo->m_pRootNode->GetWorldMatrix().GetTranslation();
    // At the centre, a position applied twice would look the same as one applied once, so the test
    // needs a hex that stands away from it.
    ASSERT_GT(hex.GetSquaredNorm(), 1.0f) << "off the centre";
    const zCMatrix4& drawn = fx.m_pNode->GetWorldMatrix();
    for (zUInt32 i = 0; i < fx.GetLivingCount(); ++i) {
      zCVec3 at;
      // Repeats what drawing does: the particle's own position taken through the node of its
      // instance. If that node also carried the hex's offset, the result would lie one offset too
      // far. The bound is on the squared distance, so it allows 0.001 units.
      zCMatrix4::TransformPoint(at, fx.GetParticle(i).m_v3Position, drawn);
      EXPECT_LT((at - hex).GetSquaredNorm(), 1e-6f) << "drawn on the hex";
      EXPECT_EQ(fx.GetParticle(i).m_v3Velocity, flight);
    }
  }
  run.settings->m_pPlunderFx.Unbind(0);
}

// Over its 5 seconds a plunder pays 500, so each one-second frame adds 100. When it ends, by
// running out or by being cancelled, the hex is removed from the ship, and the last cargo hex may
// not start one.
TEST(zVhShipHexCargo, PlunderPaysAHundredASecondThenTheHexGoesAndOneCargoAloneCannot) {
  zSCargoRun run;
  // Category 3 hexes with a value make the ship's cargo list.
  run.settings->m_iCategory = 3;
  auto ship = run.MakeShip();
  auto* cargo = run.Add<zCVhShipHexCargo>(*ship, kCargo, 0, 0);
  auto* second = run.Add<zCVhShipHexCargo>(*ship, kCargo, 1, 0);
  // A frame without length lets the ship list its cargo hexes; CanPlunder depends on there being
  // more than one.
  run.Frame(*ship, 0.0f);
  ASSERT_TRUE(cargo->CanPlunder());
  ASSERT_TRUE(cargo->IsAbilityUsable(cargo->m_oPlunderRt));
  ship->m_fHexNuts = 0.0f;
  cargo->m_oPlunderRt.m_oUseCall.Invoke(nullptr);
  for (int i = 0; i < 4; ++i) run.Frame(*ship, 1.0f);
  EXPECT_FLOAT_EQ(ship->m_fHexNuts, 400.0f);
  run.Frame(*ship, 1.0f);
  EXPECT_FLOAT_EQ(ship->m_fHexNuts, 500.0f);
  // The payment is complete, and one more frame without length gives the removal its turn while
  // adding nothing to the sum.
  run.Frame(*ship, 0.0f);
  // Removed (library hex 0 takes its cell), not left as a wreck.
  for (zCVhShipHex* hex = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); zCVhShip::zCHexList::NextOf(hex)) {
    EXPECT_NE(hex, cargo);
  }
  EXPECT_EQ(ship->m_oGrid.m_oGrid.GetCell(0, 0).m_pHex->m_pSettings, run.gos[0]->GetShipHexSettings());

  // A plunder the ship cancels ends the hex all the same.
  auto* third = run.Add<zCVhShipHexCargo>(*ship, kCargo, 2, 0);
  run.Frame(*ship, 0.0f);
  third->m_oPlunderRt.m_oUseCall.Invoke(nullptr);
  // Cancelled before any frame has run, so the plunder ends without having lasted at all. The hex
  // is still removed and the other abilities are freed.
  ship->ResetHexAbilities();
  EXPECT_FALSE(zCVhShipHex::IsSpecialAbilityActive(third->m_oPlunderRt));
  EXPECT_FALSE(third->m_oExpertRt.m_bBlocked);
  // Removal may take several frames, so the loop stops as soon as the list has shrunk and gives up
  // after three.
  for (int i = 0; i < 3 && ship->m_apCargoHexes.GetCount() > 1; ++i) run.Frame(*ship, 0.0f);
  ASSERT_EQ(ship->m_apCargoHexes.GetCount(), 1u);
  EXPECT_EQ(ship->m_apCargoHexes[0], second);

  // The one cargo hex left cannot plunder.
  run.Frame(*ship, 0.0f);
  EXPECT_FALSE(second->CanPlunder());
  EXPECT_FALSE(second->IsAbilityUsable(second->m_oPlunderRt));
}

TEST(zVhShipHexCargo, APlunderUnderWayEndsTheHexOnceTheShipHasOneCargoLeft) {
  zSCargoRun run;
  run.settings->m_iCategory = 3;
  auto ship = run.MakeShip();
  auto* cargo = run.Add<zCVhShipHexCargo>(*ship, kCargo, 0, 0);
  auto* second = run.Add<zCVhShipHexCargo>(*ship, kCargo, 1, 0);
  run.Frame(*ship, 0.0f);
  cargo->m_oPlunderRt.m_oUseCall.Invoke(nullptr);
  run.Frame(*ship, 1.0f);
  // Drops what the first second paid, so the sums below count only what comes after the other
  // cargo hex was destroyed.
  ship->m_fHexNuts = 0.0f;
  second->Post(zCVhShipHex::kDestroyNowCall);
  // These frames have no length: the plunder goes on without paying while the second hex leaves
  // the list.
  for (int i = 0; i < 3 && ship->m_apCargoHexes.GetCount() > 1; ++i) run.Frame(*ship, 0.0f);
  ASSERT_EQ(ship->m_apCargoHexes.GetCount(), 1u);
  ASSERT_TRUE(zCVhShipHex::IsSpecialAbilityActive(cargo->m_oPlunderRt));
  // The frame that finds it unusable still pays its share, then ends it.
  run.Frame(*ship, 1.0f);
  EXPECT_FLOAT_EQ(ship->m_fHexNuts, 100.0f);
  // These frames last a second each, so a plunder still running would pay again; the sum staying
  // at 100 shows that it has stopped.
  for (int i = 0; i < 3 && !ship->m_apCargoHexes.IsEmpty(); ++i) run.Frame(*ship, 1.0f);
  EXPECT_TRUE(ship->m_apCargoHexes.IsEmpty()) << "the hex went with it";
  EXPECT_FLOAT_EQ(ship->m_fHexNuts, 100.0f);
}

TEST(zVhShipHexCargo, HexesOffOrTheHoldFreezeSpawnRandomAndClearDefense) {
  // Case 0 runs freely, case 1 cuts the ship's power and case 2 holds the run. Both freezes must
  // stop the cool-downs and the warnings alike.
  for (int freeze = 0; freeze < 3; ++freeze) {
    SCOPED_TRACE(freeze);
    zSCargoRun run;
    run.settings->m_oSpawnRandomAbilitySettings.m_bEnable = true;
    run.settings->m_oSpawnRandomAbilitySettings.m_fCoolDown = 8.0f;
    run.settings->m_oClearShieldAbilitySettings.m_bEnable = true;
    run.settings->m_oClearShieldAbilitySettings.m_fCoolDown = 8.0f;
    auto ship = run.MakeShip();
    run.settings->m_oSpawnRandomAbilitySettings.m_bPassive = true;
    run.settings->m_oClearShieldAbilitySettings.m_bPassive = true;
    // Only the first three abilities of the list run.
    run.settings->m_oExpertAbilitySettings.m_bEnable = false;
    auto* cargo = run.Add<zCVhShipHexCargo>(*ship, kCargo, 0, 0);
    // The current and the previous cool-down start out equal, so the only change to be noticed is
    // the one the frames make.
    cargo->m_oSpawnRandomRt.m_fCoolDownLeft = cargo->m_fPrevSpawnRandomCoolDown = 6.0f;
    cargo->m_oClearShieldRt.m_fCoolDownLeft = cargo->m_fPrevClearShieldCoolDown = 6.0f;
    if (freeze == 1) ship->m_bPowerCut = true;
    if (freeze == 2) run.manager.m_bHold = true;
    // A passive ability's period runs from the frame after the one that found it usable.
    run.Frame(*ship, 0.0f);
    // Four half-second frames take 2 seconds off, from 6 to 4, and raise one warning on the way.
    // Frozen, the 6 stays and no warning is counted.
    for (int i = 0; i < 4; ++i) run.Frame(*ship, 0.5f);
    EXPECT_EQ(cargo->m_uSpawnRandomWarnings, freeze ? 0u : 1u);
    EXPECT_EQ(cargo->m_uClearShieldWarnings, freeze ? 0u : 1u);
    EXPECT_EQ(cargo->m_oSpawnRandomRt.m_fCoolDownLeft, freeze ? 6.0f : 4.0f);
    EXPECT_EQ(cargo->m_oClearShieldRt.m_fCoolDownLeft, freeze ? 6.0f : 4.0f);
    if (freeze) continue;
    // A fourth ability stands still.
    run.settings->m_oExpertAbilitySettings.m_bEnable = true;
    auto* fourth = run.Add<zCVhShipHexCargo>(*ship, kCargo, 1, 0);
    fourth->m_oClearShieldRt.m_fCoolDownLeft = 6.0f;
    run.Frame(*ship, 0.5f);
    EXPECT_EQ(fourth->m_oClearShieldRt.m_fCoolDownLeft, 6.0f);
  }
}

TEST(zVhShipHexCargo, SpawnRandomBuildsKind32OnAnOccupiedCellAndNothingWithoutOne) {
  // The cell is drawn from the shared generator: seeded here, the draws are the same whichever
  // tests ran before.
  zSrand(1);
  zSCargoRun run;
  auto* spawned = run.Slot(zCVhShipHexCargo::kSpawnKind, std::make_unique<zCVhShipHexEmptyGo>());
  auto ship = run.MakeShip();
  auto* cargo = run.Add<zCVhShipHexCargo>(*ship, kCargo, 0, 0);
  // Called directly, without its cool-down. The cargo's own cell is the only one occupied, so the
  // draw has just one possible result.
  cargo->SpawnRandom();
  ASSERT_EQ(ship->m_oHexes.GetCount(), 2u);
  const zCVhShipHex* made = ship->m_oHexes.Begin();
  // The list holds two hexes, and the new one is whichever is not the cargo; the test does not
  // rely on the order of the list.
  if (made == cargo) made = made->m_pNext;
  EXPECT_EQ(made->m_pSettings, spawned->GetShipHexSettings());
  EXPECT_EQ(made->GetCell(), cargo->GetCell());

  // A passive Spawn Random spawns each time its cool-down runs out, and starts it again.
  run.settings->m_oSpawnRandomAbilitySettings.m_bPassive = true;
  run.settings->m_oSpawnRandomAbilitySettings.m_fCoolDown = 3.0f;
  auto* timed = run.Add<zCVhShipHexCargo>(*ship, kCargo, 2, 0);
  run.Frame(*ship, 0.0f);
  // Exactly one frame's worth, so the next frame brings it to zero, spawns a hex and sets it back
  // to the full 3 seconds. The total goes from three hexes to four.
  timed->m_oSpawnRandomRt.m_fCoolDownLeft = 0.5f;
  run.Frame(*ship, 0.5f);
  EXPECT_EQ(ship->m_oHexes.GetCount(), 4u);
  EXPECT_EQ(timed->m_oSpawnRandomRt.m_fCoolDownLeft, 3.0f);

  // A ship whose grid no hex covers: nothing to build on.
  auto bare = run.MakeShip();
  zCVhShipHexCargo loose(run.settings);
  // The hex is only given the ship's pointer and never added, so it covers no cell and the grid
  // stays empty. The pointer is taken back at the end, before either object goes.
  loose.m_pShip = bare.get();
  loose.SpawnRandom();
  EXPECT_EQ(bare->m_oHexes.GetCount(), 0u);
  loose.m_pShip = nullptr;
}

// The hexes are reached through the run's tree of positioning nodes, so the faction roots must
// hang under the world root. Each category 1 hex is then sent a deferred call that disables it for
// the cargo's duration, 3 seconds here.
TEST(zVhShipHexCargo, ClearDefensePutsTheRunsCategoryOneHexesOutOfOrder) {
  zSCargoRun run;
  run.settings->m_fClearShieldDuration = 3.0f;
  zCVhShipHexSettings* defence = run.Slot(3, std::make_unique<zCVhShipHexGo>())->GetShipHexSettings();
  defence->m_iCategory = 1;
  // The faction roots under the world root, as the run's start links them.
  for (zCVhGlobalPositioningNode& root : run.manager.m_aoFactionRoots) zCVhGlobalPositioningNode::AddChild(&run.manager.m_oWorldRoot, &root);
  auto ship = run.MakeShip();
  auto* cargo = run.Add<zCVhShipHexCargo>(*ship, kCargo, 0, 0);
  auto* gun = run.Add<zCVhShipHex>(*ship, 3, 1, 0);
  run.Frame(*ship, 0.1f);
  cargo->ClearDefense();
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(gun->IsWork(&zCVhShipHex::StateDisabled));
  EXPECT_EQ(gun->m_fDisableDuration, 3.0f);
  // The cargo stands on the same ship, but its kind was not given category 1.
  EXPECT_FALSE(cargo->IsWork(&zCVhShipHex::StateDisabled));
}

// The glow is the kind's target times the power received, with the factor held at 3: no power
// gives 0, 2 units give twice the target and 5 units give three times.
TEST(zVhShipHexEmpty, TheGlowFollowsThePowerUpToThreeUnits) {
  zSCargoRun run;
  auto ship = run.MakeShip();
  auto* empty = run.Add<zCVhShipHexEmpty>(*ship, kEmpty, 0, 0);
  const zFloat target = run.gos[2]->GetShipHexSettings()->m_fAlimIntensityTarget;
  for (const auto& [power, factor] : {std::pair{0u, 0.0f}, std::pair{2u, 2.0f}, std::pair{5u, 3.0f}}) {
    SCOPED_TRACE(power);
    empty->m_uPowerReceived = power;
    // The state is called directly with a time step of zero, so only the target is worked out and
    // no ship update can change the power set above.
    empty->StatePowered(zCVhShipHex::kUpdate, &kZeroTimePair);
    EXPECT_EQ(empty->m_fAlimTarget, factor * target);
  }
}

// One hex on each of 7 by 7 cells makes 49 draws. If the three turns are equally likely, the
// chance that one is missing is about 3 times (2/3) to the power of 49, or less than one in a
// hundred million, so the test needs no fixed seed.
TEST(zVhShipHexEmpty, TurnsByAnEvenNumberOfSteps) {
  zSCargoRun run;
  auto ship = run.MakeShip();
  std::set<zUInt> turns;
  for (zInt x = -3; x <= 3; ++x) {
    for (zInt y = -3; y <= 3; ++y) {
      const zUInt angle = run.Add<zCVhShipHexEmpty>(*ship, kEmpty, x, y)->GetAngle();
      EXPECT_TRUE(angle == 0 || angle == 2 || angle == 4) << angle;
      turns.insert(angle);
    }
  }
  EXPECT_EQ(turns.size(), 3u) << "49 draws give every turn";
}

// The cell is marked buildable only while the empty hex works; leaving that state must clear the
// mark. The counter of entries shows that asking for a look already shown does not enter it again.
TEST(zVhShipHexEmpty, TheCellStaysOpenWhileWorkingAndTheLooksSwitchOnlyOnAChange) {
  zSCargoRun run;
  auto ship = run.MakeShip();
  auto* empty = run.Add<zCVhShipHexEmpty>(*ship, kEmpty, 1, 1);
  zSVhShipGridCell& cell = ship->m_oGrid.m_oGrid.GetCell(1, 1);
  ASSERT_TRUE(empty->IsWork(&zCVhShipHex::StatePowered));
  EXPECT_EQ(cell.m_uBuildable, 1u);
  empty->ShowEmptyLook(true);
  empty->ShowEmptyLook(true);
  EXPECT_TRUE(empty->IsShowingEmptyLook());
  EXPECT_EQ(empty->m_uEmptyLookEnters, 1u) << "again: no change";
  empty->ShowEmptyLook(false);
  EXPECT_FALSE(empty->IsShowingEmptyLook());
  empty->SwitchWork(&zCVhShipHex::StateUnpowered);
  EXPECT_EQ(cell.m_uBuildable, 0u);
  empty->ShowEmptyLook(true);
  EXPECT_FALSE(empty->IsShowingEmptyLook()) << "no looks outside the working state";
}

TEST(zVhShipHexEmpty, AHexBuiltOnTheCellShowsTheEmptyLookUntilItLeavesItsBuiltState) {
  zSCargoRun run;
  auto ship = run.MakeShip();
  auto* empty = run.Add<zCVhShipHexEmpty>(*ship, kEmpty, 1, 1);
  ASSERT_TRUE(empty->IsWork(&zCVhShipHex::StatePowered));
  EXPECT_TRUE(empty->IsHexMeshShown());
  EXPECT_FALSE(empty->IsEmptyLookShown());
  // The built state calls the occupant of each cell it covers.
  empty->Post(zCVhShipHex::kSiteCall, true);
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(empty->IsShowingEmptyLook());
  EXPECT_FALSE(empty->IsHexMeshShown());
  EXPECT_TRUE(empty->IsEmptyLookShown());
  empty->Post(zCVhShipHex::kSiteCall, true);
  run.scene.FlushDeferredCalls();
  EXPECT_EQ(empty->m_uEmptyLookEnters, 1u) << "again: no change";
  // The empty look leaves the glow where it was.
  empty->m_fAlimTarget = 0.25f;
  // In the working look, 3 units of power would set the target to three times the kind's; 0.25
  // standing still shows that the empty look does not touch it.
  empty->m_uPowerReceived = 3;
  run.Frame(*ship, 0.1f);
  EXPECT_EQ(empty->m_fAlimTarget, 0.25f);
  empty->Post(zCVhShipHex::kSiteCall, false);
  run.scene.FlushDeferredCalls();
  EXPECT_FALSE(empty->IsShowingEmptyLook());
  EXPECT_TRUE(empty->IsHexMeshShown());
  EXPECT_FALSE(empty->IsEmptyLookShown());
  // Out of work, the receiver is no longer armed.
  empty->SwitchWork(&zCVhShipHex::StateUnpowered);
  EXPECT_FALSE(empty->m_aoReceivers[zCVhShipHex::kSiteCall].IsSet());
}

TEST(zVhShipHexEmpty, TheHiddenMarkerSwitchesTheLooksOnlyInTheWorkingSubState) {
  zSCargoRun run;
  auto ship = run.MakeShip();
  auto* empty = run.Add<zCVhShipHexEmpty>(*ship, kEmpty, 0, 0);
  // The setter takes its value by pointer, hence the two named constants.
  const bool hide = true;
  const bool show = false;
  empty->SetHideIndicator(&hide);
  EXPECT_TRUE(empty->m_bHideIndicator);
  EXPECT_FALSE(empty->IsHexMeshShown());
  EXPECT_TRUE(empty->IsEmptyLookShown());
  empty->SetHideIndicator(&show);
  EXPECT_TRUE(empty->IsHexMeshShown());
  EXPECT_FALSE(empty->IsEmptyLookShown());
  // In the empty-look sub-state the flag is stored and nothing else changes.
  empty->ShowEmptyLook(true);
  // The flag goes back to false, yet the empty look stays: it is now held by the sub-state, not by
  // the marker.
  empty->SetHideIndicator(&show);
  EXPECT_FALSE(empty->m_bHideIndicator);
  EXPECT_FALSE(empty->IsHexMeshShown());
  EXPECT_TRUE(empty->IsEmptyLookShown());
  // Leaving the working sub-state lets go of the marker's receiver.
  empty->ShowEmptyLook(false);
  EXPECT_FALSE(empty->m_aoReceivers[zCVhShipHex::kHideIndicatorCall].IsSet());
}

// Sets 0 and 1 share the same three locators on the hex mesh, and set 2 has its own two on the
// empty look. A locator that finds no point on a mesh is still listed, so the counts do not depend
// on the geometry.
TEST(zVhShipHexEmpty, EveryHexLocatorJoinsSetsAAndBBoundOrNot) {
  zSCargoRun run;
  auto ship = run.MakeShip();
  auto* empty = run.Add<zCVhShipHexEmpty>(*ship, kEmpty, 0, 0);
  for (zUInt set = 0; set < 2; ++set) {
    ASSERT_EQ(empty->m_aoSets[set].m_vpLocators.GetCount(), 3u);
    for (zUInt i = 0; i < 3; ++i) EXPECT_EQ(empty->m_aoSets[set].m_vpLocators[i], &empty->m_aoHexLocators[i]);
  }
  EXPECT_FALSE(empty->m_aoHexLocators[2].IsBound()) << "no mesh, no fx3";
  ASSERT_EQ(empty->m_aoSets[2].m_vpLocators.GetCount(), 2u);
  EXPECT_EQ(empty->m_aoSets[2].m_vpLocators[1], &empty->m_aoEmptyLookLocators[1]);
  // Attached again (a ship rebuilt), the sets do not grow.
  empty->DetachFromShip();
  empty->AttachToShip();
  EXPECT_EQ(empty->m_aoSets[0].m_vpLocators.GetCount(), 3u);
}

// The sets' particles: the empty look's sparkles fly with the ship; the wreck's smoke and fire lose
// five track speeds along z, so that they fall behind.
TEST(zVhShipHexEmpty, TheEmptyLooksSparklesFlyWithTheShipAndTheWrecksSmokeFallsBehind) {
  zSCargoRun run;
  // Three named points away from each other. The wreck's sets use all three, the empty look only
  // two.
  zSTestPointsGeometry points({{"fx1", zCVec3(0.3f, 0, 0)}, {"fx2", zCVec3(-0.3f, 0, 0)}, {"fx3", zCVec3(0, 0, 0.3f)}});
  // Both meshes hang on named references: the points are found through them.
  zCTResourceRef<zCGeometry>& hexMesh = run.gos[2]->GetShipHexSettings()->m_rGeometryRef;
  zCTResourceRef<zCGeometry>& emptyLook = run.library.m_arGeometries[zCVhShipHexEmpty::kEmptyLookGeometry];
  for (zCTResourceRef<zCGeometry>* ref : {&hexMesh, &emptyLook}) {
    *ref = zCTResourceRef<zCGeometry>(">DYN"_zl, "EffectPoints"_zl);
    ref->GetHandle() = &points.m_oGeometry;
  }
  zSTestParticleProbe smoke(run.scene), fire(run.scene), sparkles(run.scene);
  // In the order of the hex's sets: smoke is 0, fire is 1 and sparkles are 2. The loop below binds
  // each probe to the library place its set reads from.
  const zSTestParticleProbe* probes[3] = {&smoke, &fire, &sparkles};
  for (zUInt set = 0; set < 3; ++set) {
    run.library.m_apParticles[zCVhShipHexEmpty::kSetParticles[set]].Bind(const_cast<zCVhParticleGo*>(&probes[set]->m_oGo), 0);
  }
  // Nothing slows the ship: it keeps the velocity the test gives it.
  run.design.m_fShipNavFriction = 0.0f;
  {
    auto ship = run.MakeShip();
    // The run takes the track speed from the player's ship, so this ship must be registered as
    // that one.
    run.manager.m_pPlayerShip = ship.get();
    ship->m_fSpeedRatio = 2.0f;
    const zCVec3 flight(1.0f, 0.0f, 3.0f);
    *ship->GetVelocity() = flight;
    auto* empty = run.Add<zCVhShipHexEmpty>(*ship, kEmpty, 1, 1);
    // Joins the particles of all instances of a set, as there is one instance for each bound
    // point.
    const auto velocities = [&](zUInt set) {
      std::vector<zCVec3> all;
      for (const zCParticlesEmitter3dObject* instance : empty->m_aoSets[set].m_vpInstances) {
        const std::vector<zCVec3> some = zTestParticleVelocities(instance);
        all.insert(all.end(), some.begin(), some.end());
      }
      return all;
    };

    empty->Post(zCVhShipHex::kSiteCall, true);
    run.scene.FlushDeferredCalls();
    run.Frame(*ship, 0.5f);
    ASSERT_EQ(empty->m_aoSets[2].m_vpInstances.GetCount(), 2u);
    // Two points with ten particles each make 20, all with the ship's own velocity.
    EXPECT_EQ(velocities(2), std::vector<zCVec3>(20, flight)) << "ten on each of the look's two points";
    EXPECT_TRUE(velocities(0).empty()) << "no smoke on a whole hex";

    // Far more than the hex can bear, so a single hit turns it into a wreck.
    empty->TakeDamage(1.0e6f);
    run.scene.FlushDeferredCalls();
    run.Frame(*ship, 0.5f);
    ASSERT_TRUE(empty->IsMain(&zCVhShipHex::StateWreck));
    // If the ratio had dropped to about zero, the smoke would not fall behind and the comparison
    // would say little.
    ASSERT_TRUE(empty->m_bDestroyed);
    // The track speed is the player ship's speed ratio, as the frame left it.
    ASSERT_GT(ship->m_fSpeedRatio, 0.5f);
    // Read after the frame, as the frame may change the ratio. At a ratio of 2 the smoke would
    // move at -10 along z.
    const zCVec3 behind(0.0f, 0.0f, -5.0f * ship->m_fSpeedRatio);
    EXPECT_EQ(velocities(0), std::vector<zCVec3>(30, behind)) << "ten on each of the mesh's three points";
    EXPECT_EQ(velocities(1), std::vector<zCVec3>(30, behind));
    // The ship is destroyed at the end of this scope, so the run must not keep pointing to it.
    run.manager.m_pPlayerShip = nullptr;
  }
  // The probes and the geometry are locals of this test, so the library has to let go of them
  // before they are destroyed.
  for (zInt32 index : zCVhShipHexEmpty::kSetParticles) run.library.m_apParticles[index].Unbind(0);
  emptyLook.Release();
  hexMesh.Release();
}

// The cargo offers its own abilities before the base's Register runs; the base must keep them.
TEST(zVhShipHexCargo, RegisterOffersTheEnabledCargoAbilitiesAheadOfTheBasesOnce) {
  zCVhShipHexCargoSettings settings;
  const auto cargo = settings.GetCargoAbilities();
  for (zCVhShipHexSpecialAbilitySettings* ability : cargo) ability->m_bEnable = true;
  // Plunder is switched off in the middle of the four, to show that the others close up without a
  // gap.
  cargo[1]->m_bEnable = false;
  settings.m_oReorientAbilitySettings.m_bEnable = true;
  // The second pass registers without unregistering first. The list must come out the same: three
  // cargo abilities and then the base's reorient, four in all and not eight.
  for (int pass = 0; pass < 2; ++pass) {
    settings.Register(nullptr);
    const zCTArray<zCVhShipHexSpecialAbilitySettings*>& offered = settings.m_apActiveAbilities;
    ASSERT_EQ(offered.GetCount(), 4u) << "registering again lists each once";
    EXPECT_EQ(offered[0], cargo[0]);
    EXPECT_EQ(offered[1], cargo[2]);
    EXPECT_EQ(offered[2], cargo[3]);
    EXPECT_EQ(offered[3], &settings.m_oReorientAbilitySettings);
  }
  // A single call empties the list, even though the settings were registered twice.
  settings.Unregister(nullptr);
  EXPECT_TRUE(settings.m_apActiveAbilities.IsEmpty());
}

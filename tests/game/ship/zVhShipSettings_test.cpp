/*
 * Checks the four ship design classes: saving and loading, older file layouts, refused input,
 * editor values, textures, the ship a design makes, its debug drawing and its HUD card. The saving
 * tests share one path: PrepareDesignClasses builds the type registry, MakeFrigate or MakeRaider
 * fills a design with values away from the defaults, and ExpectFrigate compares a sample of them
 * after loading. zTOldDesign wraps a design to write an older file; while it saves, it changes the
 * version numbers kept in the shared metaclasses, then puts them back. The card test also fills
 * global picture references, which it must empty before its local textures die.
 */
#include "game/ship/zVhShipSettings.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhAIShip.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipGridPicto.h"
#include "common/math/zRecordingDrawer.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"
#include "zTestText.h"
#include "zOldVersionFile.h"
#include "../hud/zVhHudTestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

static_assert(!std::is_copy_constructible_v<zCVhShipSettings> && !std::is_copy_constructible_v<zCVhAIShipSettings>,
              "a ship design is never copied");

namespace {

// The table names the hex, steering and pattern classes beside the four designs, because a
// design's saved form reaches into members of those types. A test that saves or loads designs
// calls this before it does so.
void PrepareDesignClasses() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zCHexCell),         Z_META_ANNOUNCE(zCHexShape),         Z_META_ANNOUNCE(zCVhSteeringDef),
      Z_META_ANNOUNCE(zCVhPatternWaypoint), Z_META_ANNOUNCE(zCVhPatternData),  Z_META_ANNOUNCE(zCVhShipSettings),
      Z_META_ANNOUNCE(zCVhPlayerShipSettings), Z_META_ANNOUNCE(zCVhAIShipSettings),
      Z_META_ANNOUNCE(zCVhStationShipSettings)};
  zBuildTestRegistry(kRows);
}

// A design as files of an older layout held it: the base's rows at the base's stored minor, then
// the design's own rows at its own.
template <class T>
class zTOldDesign : public zISerializable {
 public:
  // The wrapper keeps a reference, so the design must outlive it. For the base class itself only
  // the base minor matters, as there is no second set of rows to write.
  zTOldDesign(T& design, zUInt16 baseMinor, zUInt16 ownMinor) : m_rDesign(design), m_uBase(baseMinor), m_uOwn(ownMinor) {}
  // The class and its id are the wrapped design's, so the text carries the design's own type and
  // can be loaded straight into a plain T.
  zCMetaClass* GetMetaClass() const override { return m_rDesign.GetMetaClass(); }
  zUInt32 GetClassId() const override { return m_rDesign.GetClassId(); }
  bool Serialize(zISerializer& s) override {
    if (!zWriteRowsHeldAt(s, &m_rDesign, zCVhShipSettings::GetMemberList(), m_uBase)) return false;
    // When T is the base class its rows have just been written. Writing T's list as well would put
    // the same fields in the file twice, hence the compile-time test.
    if constexpr (!std::is_same_v<T, zCVhShipSettings>) return zWriteRowsHeldAt(s, &m_rDesign, T::GetMemberList(), m_uOwn);
    return true;
  }

  // The stored version comes from the metaclass, not from the object, so both metaclasses are set
  // to the old minors for the length of the save. They are shared by everything in the process: a
  // return between the change and the restore would make later saves carry the old number.
  std::string Text() {
    zCMetaClass* base = zCVhShipSettings::GetStaticMetaClass();
    zCMetaClass* own = T::GetStaticMetaClass();
    // Both versions are read before either is changed. For the base design the two pointers are
    // the same metaclass, and reading the second one late would record the old minor as the value
    // to restore.
    const zSVersionPair baseVersion = base->GetVersion();
    const zSVersionPair ownVersion = own->GetVersion();
    base->SetVersion(1, m_uBase);
    // With one metaclass for both, this line would overwrite the base minor just set, so it is
    // skipped.
    if (own != base) own->SetVersion(1, m_uOwn);
    const std::string text = zTestSaveGraphText(*this);
    base->SetVersion(1, baseVersion.m_u16Minor);
    own->SetVersion(1, ownVersion.m_u16Minor);
    return text;
  }

 private:
  T& m_rDesign;
  zUInt16 m_uBase;
  zUInt16 m_uOwn;
};

// Values away from the defaults in every part of the base's saved form.
void MakeFrigate(zCVhShipSettings& s) {
  // Size and centre come first because they decide which cells exist. A 3 by 3 shape centred on
  // (1, 1) has x and y from -1 to 1, so (1, -1) below is a corner cell and the grid holds 9 cells.
  s.m_oShipShape.UI_SetShapeSize({3, 3});
  s.m_oShipShape.UI_SetShapeCenter({1, 1});
  s.m_oShipShape.m_oGrid.GetCell(0, 0).m_iHexLibraryIndex = 4;
  s.m_oShipShape.m_oGrid.GetCell(1, -1).m_iHexLibraryIndex = 2;
  s.m_oShipShape.m_oGrid.GetCell(1, -1).m_uHexAngle = 5;
  s.m_lsShipName.m_sSentenceId = "SHIP_FRIGATE";
  s.m_fShipThrustForce = 6.0f;
  s.m_fShipThrustFriction = 3.0f;
  s.m_v2ThrustTest = zCVec2(2.0f, 0.5f);
  s.m_fShipNavForce = 7.0f;
  s.m_fShipNavFriction = 5.0f;
  s.m_v2NavTest = zCVec2(3.0f, 0.25f);
  s.m_fShipMass = 2.5f;
  s.m_fMaxStrafeTurningAngle = 0.5f;
  s.m_fStrafeRatioBrakingDist = 0.75f;
  s.m_fStrafeRatioMaxSpeed = 4.0f;
  s.m_fStrafeRatioMaxAcc = 16.0f;
  s.m_fStrafeRatioSteeringRatio = 20.0f;
  s.m_rMaskTex.Set("White"_zl, "Ships\\frigate_mask.png"_zl);
  s.m_oMaskColor = zCColor(0.5f, 0.25f, 1.0f, 0.75f);
  s.m_fMaskScale = 12.0f;
  s.m_v2MaskOffset = zCVec2(1.0f, -2.0f);
  s.m_rEnableTex.Set("White"_zl, "UI\\frigate.png"_zl);
  s.m_rDisableTex.Set("White"_zl, "UI\\frigate_off.png"_zl);
}

void MakeRaider(zCVhAIShipSettings& s) {
  MakeFrigate(s);
  s.m_uThreatLevel = 3;
  s.m_iCompanyIndex = 2;
  s.m_bBoardingShip = true;
  s.m_oPatternData.m_fPathWidth = 9.0f;
  // The waypoint has to be added before element 0 is touched, since the list starts empty.
  s.m_oPatternData.UiAddWaypoint();
  s.m_oPatternData.m_vpWaypoints[0]->m_fLineDist = 30.0f;
  s.m_oSeparationDef.m_fRadius = 25.0f;
  s.m_oCorridorDef.m_fWeight = 0.5f;
  s.m_fTargetWeight = 2.0f;
  s.m_fMaxNavigationSteering = 0.5f;
  s.m_fMaxThrusterSteering = 0.25f;
  s.m_fBrakingDist = 20.0f;
  s.m_fAttackSpeed = 0.4f;
  s.m_fNormalSpeed = 3.0f;
}

// Reads a sample of what MakeFrigate wrote, so a value changed there may need changing here too.
// The ASSERT on the cell count leaves this helper before GetCell can be asked for a cell that was
// not loaded; it does not stop the calling test.
void ExpectFrigate(const zCVhShipSettings& s) {
  ASSERT_EQ(s.m_oShipShape.m_oGrid.m_aoCells.GetCount(), 9u);
  EXPECT_EQ(s.m_oShipShape.m_oGrid.GetCell(0, 0).m_iHexLibraryIndex, 4);
  EXPECT_EQ(s.m_oShipShape.m_oGrid.GetCell(1, -1).m_uHexAngle, 5u);
  EXPECT_STREQ(s.m_lsShipName.m_sSentenceId.GetText(), "SHIP_FRIGATE");
  EXPECT_EQ(s.m_fShipThrustFriction, 3.0f);
  EXPECT_EQ(s.m_v2NavTest.m_fY, 0.25f);
  EXPECT_EQ(s.m_fShipMass, 2.5f);
  EXPECT_EQ(s.m_fStrafeRatioSteeringRatio, 20.0f);
  EXPECT_EQ(s.m_rMaskTex.m_sStream, "Ships\\frigate_mask.png"_zl);
  EXPECT_EQ(s.m_oMaskColor.m_fA, 0.75f);
  EXPECT_EQ(s.m_v2MaskOffset.m_fY, -2.0f);
  EXPECT_EQ(s.m_rDisableTex.m_sStream, "UI\\frigate_off.png"_zl);
}

// Captures stderr around the load so that messages from an expected failure stay out of the test
// log. The captured text goes to the caller if it gave a string, and the result is the load's own.
// The capture has to be ended before returning, as a second one cannot start while the first is
// open.
template <class T>
bool LoadQuietly(T& design, const std::string& text, std::string* errors = nullptr) {
  testing::internal::CaptureStderr();
  const bool ok = zTestLoadGraphText(design, text);
  const std::string printed = testing::internal::GetCapturedStderr();
  if (errors) *errors = printed;
  return ok;
}

}  // namespace

TEST(zVhShipSettings, EachOfTheFourDesignsRoundTripsInBothFormats) {
  PrepareDesignClasses();
  zCVhShipSettings base;
  MakeFrigate(base);
  zCVhPlayerShipSettings player;
  MakeFrigate(player);
  player.m_fMaxNavigationSteering = 0.5f;
  player.m_fBrakingDist = 4.0f;
  zCVhAIShipSettings ai;
  MakeRaider(ai);
  zCVhStationShipSettings station;
  MakeFrigate(station);
  // The sources are built once and saved again for each format, so saving must leave them
  // unchanged. Each load goes into a fresh object, which means a field the format dropped shows up
  // as its default.
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhShipSettings loadedBase;
    ASSERT_TRUE(format.pfnLoad(loadedBase, format.pfnSave(base)));
    ExpectFrigate(loadedBase);
    zCVhPlayerShipSettings loadedPlayer;
    ASSERT_TRUE(format.pfnLoad(loadedPlayer, format.pfnSave(player)));
    ExpectFrigate(loadedPlayer);
    EXPECT_EQ(loadedPlayer.m_fMaxNavigationSteering, 0.5f);
    EXPECT_EQ(loadedPlayer.m_fBrakingDist, 4.0f);
    zCVhAIShipSettings loadedAi;
    ASSERT_TRUE(format.pfnLoad(loadedAi, format.pfnSave(ai)));
    ExpectFrigate(loadedAi);
    EXPECT_EQ(loadedAi.m_uThreatLevel, 3u);
    EXPECT_EQ(loadedAi.m_iCompanyIndex, 2);
    EXPECT_TRUE(loadedAi.m_bBoardingShip);
    ASSERT_EQ(loadedAi.m_oPatternData.m_vpWaypoints.GetCount(), 1u);
    EXPECT_EQ(loadedAi.m_oPatternData.m_vpWaypoints[0]->m_fLineDist, 30.0f);
    EXPECT_EQ(loadedAi.m_oSeparationDef.m_fRadius, 25.0f);
    EXPECT_EQ(loadedAi.m_oCorridorDef.m_fWeight, 0.5f);
    EXPECT_EQ(loadedAi.m_fTargetWeight, 2.0f);
    EXPECT_EQ(loadedAi.m_fAttackSpeed, 0.4f);
    EXPECT_EQ(loadedAi.m_fNormalSpeed, 3.0f);
    zCVhStationShipSettings loadedStation;
    ASSERT_TRUE(format.pfnLoad(loadedStation, format.pfnSave(station)));
    ExpectFrigate(loadedStation);
  }
}

// Which base fields each older layout still gives (the others keep their defaults), a file that
// held the frictions after the mass among them.
TEST(zVhShipSettings, OlderBaseLayoutsLoadWhatTheyHeldWhereTheyHeldIt) {
  PrepareDesignClasses();
  // The expected values below switch at the minor that brought the field in. At minor 9, for
  // example, the mask scale loads as 12 and the strafe acceleration as 16, while navigation force
  // and friction stay at the default 1 and the ship has no name yet.
  for (zUInt16 minor = 0; minor <= 14; ++minor) {
    SCOPED_TRACE(minor);
    zCVhShipSettings source;
    MakeFrigate(source);
    zCVhShipSettings loaded;
    std::string errors;
    ASSERT_TRUE(LoadQuietly(loaded, zTOldDesign<zCVhShipSettings>(source, minor, minor).Text(), &errors)) << errors;
    EXPECT_EQ(loaded.m_oShipShape.m_oGrid.GetCell(0, 0).m_iHexLibraryIndex, 4);
    EXPECT_EQ(loaded.m_fShipThrustForce, 6.0f);
    EXPECT_EQ(loaded.m_fShipMass, 2.5f);
    EXPECT_EQ(loaded.m_lsShipName.m_sSentenceId.IsEmpty(), minor <= 12);
    // Before 1.10 the thrust friction and its test pair stood after the mass; navigation had none.
    EXPECT_EQ(loaded.m_fShipThrustFriction, 3.0f);
    EXPECT_EQ(loaded.m_v2ThrustTest.m_fX, 2.0f);
    EXPECT_EQ(loaded.m_fShipNavFriction, minor >= 10 ? 5.0f : 1.0f);
    EXPECT_EQ(loaded.m_fShipNavForce, minor >= 10 ? 7.0f : 1.0f);
    EXPECT_EQ(loaded.m_fStrafeRatioMaxAcc, minor >= 7 ? 16.0f : 8.0f);
    EXPECT_EQ(loaded.m_fMaskScale, minor >= 3 ? 12.0f : 10.0f);
    EXPECT_EQ(loaded.m_rEnableTex.IsNull(), minor < 14);
    // Whatever was read, the current layout is written.
    zCVhShipSettings resaved;
    ASSERT_TRUE(zTestLoadGraphText(resaved, zTestSaveGraphText(loaded)));
    // Comparing the two texts covers every saved field, not just the ones sampled above: a design
    // read from an old file and then saved must come back the same after one more load.
    EXPECT_EQ(zTestSaveGraphText(resaved), zTestSaveGraphText(loaded));
  }
}

TEST(zVhShipSettings, OlderPlayerAndAiLayoutsKeepTheDefaultsOfWhatTheyLacked) {
  PrepareDesignClasses();
  // The base is held at minor 14 here and only the player's own rows go through the older minors.
  // ExpectFrigate can therefore ask for the whole base sample each time, and the three fields
  // after it show the step at 5.
  for (zUInt16 minor = 0; minor <= 5; ++minor) {
    SCOPED_TRACE(minor);
    zCVhPlayerShipSettings source;
    MakeFrigate(source);
    source.m_fMaxNavigationSteering = 0.5f;
    source.m_fMaxThrusterSteering = 0.5f;
    source.m_fBrakingDist = 4.0f;
    zCVhPlayerShipSettings loaded;
    std::string errors;
    ASSERT_TRUE(LoadQuietly(loaded, zTOldDesign<zCVhPlayerShipSettings>(source, 14, minor).Text(), &errors)) << errors;
    ExpectFrigate(loaded);
    EXPECT_EQ(loaded.m_fMaxNavigationSteering, minor >= 5 ? 0.5f : 1.0f);
    EXPECT_EQ(loaded.m_fMaxThrusterSteering, minor >= 5 ? 0.5f : 1.0f);
    EXPECT_EQ(loaded.m_fBrakingDist, minor >= 5 ? 4.0f : 10.0f);
  }
  // The same walk for the AI design, with more steps. At minor 11 the pattern's waypoint is
  // loaded, but the normal speed is still the default 2, the threat level 0, the company -1 and
  // the boarding flag false.
  for (zUInt16 minor = 0; minor <= 18; ++minor) {
    SCOPED_TRACE(minor);
    zCVhAIShipSettings source;
    MakeRaider(source);
    zCVhAIShipSettings loaded;
    std::string errors;
    ASSERT_TRUE(LoadQuietly(loaded, zTOldDesign<zCVhAIShipSettings>(source, 14, minor).Text(), &errors)) << errors;
    ExpectFrigate(loaded);
    // A file of 1.0 holds only the base's fields.
    EXPECT_EQ(loaded.m_oSeparationDef.m_fRadius, minor >= 1 ? 25.0f : 10.0f);
    EXPECT_EQ(loaded.m_fTargetWeight, minor >= 1 ? 2.0f : 1.0f);
    EXPECT_EQ(loaded.m_fBrakingDist, minor >= 2 ? 20.0f : 10.0f);
    EXPECT_EQ(loaded.m_oCorridorDef.m_fWeight, minor >= 9 ? 0.5f : 1.0f);
    EXPECT_EQ(loaded.m_fAttackSpeed, minor >= 10 ? 0.4f : 0.2f);
    EXPECT_EQ(loaded.m_oPatternData.m_vpWaypoints.GetCount(), minor >= 11 ? 1u : 0u);
    EXPECT_EQ(loaded.m_fNormalSpeed, minor >= 12 ? 3.0f : 2.0f);
    EXPECT_EQ(loaded.m_uThreatLevel, minor >= 13 ? 3u : 0u);
    EXPECT_EQ(loaded.m_iCompanyIndex, minor >= 14 ? 2 : -1);
    EXPECT_EQ(loaded.m_bBoardingShip, minor >= 16);
  }
}

TEST(zVhShipSettings, ClearAllEmptiesEveryCellAndKeepsTheSizeAndOffset) {
  zCVhShipSettings design;
  MakeFrigate(design);
  EXPECT_FALSE(design.UI_GetClearAllHex());
  // The setter works as a button: setting true empties the cells, and the getter reads false both
  // before and after, so no state is kept. An empty cell is one whose library index is -1.
  design.UI_SetClearAllHex(true);
  EXPECT_FALSE(design.UI_GetClearAllHex());
  EXPECT_EQ(design.m_oShipShape.UI_GetShapeSize(), zCUInt2(3, 3));
  EXPECT_EQ(design.m_oShipShape.UI_GetShapeCenter(), zCInt2(1, 1));
  ASSERT_EQ(design.m_oShipShape.m_oGrid.m_aoCells.GetCount(), 9u);
  for (const zCHexCell& cell : design.m_oShipShape.m_oGrid.m_aoCells) EXPECT_EQ(cell.m_iHexLibraryIndex, -1);
  // The angle is the cell's own; only the hex goes.
  EXPECT_EQ(design.m_oShipShape.m_oGrid.GetCell(1, -1).m_uHexAngle, 5u);
}

// The top speed shown for a test power: sqrt(power / friction), frictions below the editor's 0.01
// (files may hold them) taken as 0.01, and no speed for a negative power.
TEST(zVhShipSettings, TestPowersShowTheSpeedAtWhichTheDragEqualsThem) {
  struct Case {
    zFloat power, friction, speed;
  };
  // The first case gives sqrt(4 / 0.01) = 20. Frictions of 0 and -3 give the same 20 because they
  // are raised to 0.01, which also keeps the division and the root finite. The fourth is sqrt(9 /
  // 1) = 3.
  const Case cases[] = {{4.0f, 0.01f, 20.0f}, {4.0f, 0.0f, 20.0f}, {4.0f, -3.0f, 20.0f},
                        {9.0f, 1.0f, 3.0f},   {-4.0f, 1.0f, 0.0f},  {0.0f, 2.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.power << " N, friction " << c.friction);
    zCVhShipSettings design;
    design.m_fShipThrustFriction = c.friction;
    design.m_fShipNavFriction = c.friction;
    // Only the first component is an input. The 123 passed as the second must be replaced by the
    // computed speed when the pair is read back. Both frictions are set beforehand, since the
    // speed depends on them.
    design.UI_SetThrustTestForce(zCVec2(c.power, 123.0f));
    design.UI_SetNavTestForce(zCVec2(c.power, 123.0f));
    for (const zCVec2& shown : {design.UI_GetThrustTestForce(), design.UI_GetNavTestForce()}) {
      EXPECT_EQ(shown.m_fX, c.power);
      EXPECT_NEAR(shown.m_fY, c.speed, 1e-4f);
      EXPECT_TRUE(std::isfinite(shown.m_fY));
    }
  }
}

// The shape's limits hold for a whole design: its load fails with one line and the design is not
// taken.
TEST(zVhShipSettings, AShapeBeyondTheLimitsFailsTheDesignsLoad) {
  PrepareDesignClasses();
  zCVhAIShipSettings source;
  MakeRaider(source);
  const std::string text = zTestSaveGraphText(source);
  // Returns a changed copy and leaves the good text alone. A pattern that is not found fails the
  // test and skips the replace, which would throw at npos; without that check a change in the text
  // layout would leave the input valid.
  const auto replaced = [&text](const std::string& from, const std::string& to) {
    std::string changed = text;
    const size_t at = changed.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) changed.replace(at, from.size(), to);
    return changed;
  };
  // The first input claims 100 by 100 cells, the second 2 by 2 = 4 cells while the list still has
  // 9, and the third a list of 1000000000 entries with 9 present.
  const std::string hostile[] = {
      replaced("uint|m_uX=3\n\t\tuint|m_uY=3", "uint|m_uX=100\n\t\tuint|m_uY=100"),
      replaced("uint|m_uX=3\n\t\tuint|m_uY=3", "uint|m_uX=2\n\t\tuint|m_uY=2"),
      replaced("uint|Vector.Length=9", "uint|Vector.Length=1000000000"),
  };
  for (const std::string& input : hostile) {
    zCVhAIShipSettings loaded;
    std::string errors;
    EXPECT_FALSE(LoadQuietly(loaded, input, &errors));
    EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
    // An empty grid and the default mass of 1 show that nothing read before the failure stayed in
    // the design; the source had 9 cells and a mass of 2.5.
    EXPECT_EQ(loaded.m_oShipShape.m_oGrid.m_aoCells.GetCount(), 0u);
    EXPECT_EQ(loaded.m_fShipMass, 1.0f);
  }
}

TEST(zVhShipSettings, EveryCutOfADesignFailsWithOneErrorLineAndTakesNothing) {
  PrepareDesignClasses();
  zCVhAIShipSettings source;
  MakeRaider(source);
  // The callback gets each refused object as the serializable base, and the cast relies on it
  // being of the source's class. The three values checked are defaults which MakeRaider had
  // changed, so one field left over from a partial read would be noticed.
  zExpectEveryCutFailsWithOneErrorLine(source, 3, [](zISerializable& refused) {
    auto& design = static_cast<zCVhAIShipSettings&>(refused);
    EXPECT_EQ(design.m_oShipShape.m_oGrid.m_aoCells.GetCount(), 0u);
    EXPECT_EQ(design.m_fShipMass, 1.0f);
    EXPECT_EQ(design.m_oPatternData.m_vpWaypoints.GetCount(), 0u);
  });
}

TEST(zVhShipSettings, EachDesignMakesTheShipOfItsKind) {
  zCVhShipSettings base;
  // CreateShip hands ownership to its caller, so the result goes into a unique_ptr. The design is
  // declared first and outlives the ship made from it.
  std::unique_ptr<zCVhShip> ship(base.CreateShip());
  ASSERT_NE(ship, nullptr);
  // The same settings class makes the ship in both rounds; the flag in the design alone decides
  // what IsBoardingDesign answers.
  for (bool boarding : {false, true}) {
    zCVhAIShipSettings ai;
    ai.m_bBoardingShip = boarding;
    std::unique_ptr<zCVhAIShip> aiShip(static_cast<zCVhAIShip*>(ai.CreateShip()));
    ASSERT_NE(aiShip, nullptr);
    EXPECT_EQ(aiShip->IsBoardingDesign(), boarding);
    EXPECT_FALSE(aiShip->IsListed());
  }
  EXPECT_EQ(base.GetCompanyIndex(), -1);
  zCVhAIShipSettings pirate;
  pirate.m_iCompanyIndex = 3;
  EXPECT_EQ(pirate.GetCompanyIndex(), 3);
}

// The AI design previews its pattern from its test position about the given origin, heading 3
// (half a turn) and mirrored as asked; the base draws nothing.
TEST(zVhShipSettings, TheAiDesignsDebugViewIsItsPatternsPreview) {
  PrepareDesignClasses();
  zCVhAIShipSettings ai;
  ai.m_oPatternData.UiAddWaypoint();
  ai.m_oPatternData.m_vpWaypoints[0]->m_fLineDist = 10.0f;
  ai.m_v3TestPatternPos = zCVec3(0.0f, 0.0f, 20.0f);
  zCRecordingDrawer drawn;
  ai.DrawDebug(drawn, 100.0f, 0.0f, 0.0f);
  zCRecordingDrawer expected;
  // The expected picture is drawn by the pattern itself with the arguments the design should pass:
  // heading 3, the test position 20 ahead on Z, the origin moved to x = 100, and not mirrored.
  ai.m_oPatternData.DrawPreview(expected, 3, zCVec3(0.0f, 0.0f, 20.0f), zCVec3(100.0f, 0.0f, 0.0f), 1.0f, false);
  // Two empty recordings would compare equal, so the expected one must hold calls. The equal
  // operation lists on the next line also make it valid to index both recordings with the same i.
  ASSERT_FALSE(expected.calls.empty());
  ASSERT_EQ(drawn.Ops(), expected.Ops());
  for (size_t i = 0; i < drawn.calls.size(); ++i) EXPECT_EQ(drawn.calls[i].points, expected.calls[i].points) << i;
  zCRecordingDrawer none;
  zCVhShipSettings base;
  base.DrawDebug(none, 100.0f, 0.0f, 0.0f);
  EXPECT_TRUE(none.calls.empty());
}

// The pictures bind when the design's resources are acquired, a picture bound already keeping its
// resource, and all three are let go on release.
TEST(zVhShipSettings, AcquiringBindsOnlyUnboundPicturesAndReleasingLetsGoOfThree) {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zCHexCell),     Z_META_ANNOUNCE(zCHexShape),
      Z_META_ANNOUNCE(zCVhShipSettings)};
  // This test needs the texture and resource classes as well, so it has its own table. The texture
  // manager is attached only when zBuildTestRegistry returns true.
  if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetTextureManager());
  zCVhShipSettings design;
  design.m_rMaskTex.Set(">DYN"_zl, "mask"_zl);
  design.m_rEnableTex.Set(">DYN"_zl, "enable"_zl);
  design.m_rDisableTex.Set(">DYN"_zl, "disable"_zl);
  // One picture is bound by hand first. Its texture pointer is kept so that the check after
  // AcquireResources can tell a kept resource from one that was bound again.
  design.m_rEnableTex.Bind();
  ASSERT_TRUE(design.m_rEnableTex.IsBound());
  zCTexture* enable = design.m_rEnableTex.Get();
  design.AcquireResources();
  EXPECT_TRUE(design.m_rMaskTex.IsBound());
  EXPECT_TRUE(design.m_rDisableTex.IsBound());
  EXPECT_EQ(design.m_rEnableTex.Get(), enable);
  // A new mask lets go of the bound one and binds its own, unless it names nothing.
  zCTResourceRef<zCTexture> other(">DYN"_zl, "other mask"_zl);
  design.UI_SetMaskTexRef(other);
  EXPECT_EQ(design.UI_GetMaskTexRef(), other);
  EXPECT_TRUE(design.m_rMaskTex.IsBound());
  design.UI_SetMaskTexRef(zCTResourceRef<zCTexture>());
  EXPECT_TRUE(design.m_rMaskTex.IsNull());
  EXPECT_FALSE(design.m_rMaskTex.IsBound());
  // The mask names nothing by now, so this pair of calls also covers a design with one null
  // picture: acquiring must leave it unbound, and releasing must cope with it.
  design.AcquireResources();
  design.ReleaseResources();
  EXPECT_FALSE(design.m_rMaskTex.IsBound());
  EXPECT_FALSE(design.m_rEnableTex.IsBound());
  EXPECT_FALSE(design.m_rDisableTex.IsBound());
}

// The ship's card in the run's HUD: the picture of the design's company, the neutral one when the
// design names none of the five, or, for the player's design with a profile, the pilot's name and
// grade; then the design's layout in the row's next place, with the run's library.
TEST(zVhShipSettings, TheShipsCardShowsItsOwnersPictureThenItsLayout) {
  PrepareDesignClasses();
  Workbook names(zVH_WORKBOOK_COMMON, zVH_KEYS_NAME, {{"Name_Vovu", "Captain"}}, {"Name_GameTitle"_zl, "Name_Vovu"_zl});
  // Declared before the widgets that hold them.
  zCTexture company, neutral, grade;
  // These references are globals shared by the whole program and now point at textures on this
  // test's stack.
  zVhCompanyPictos[2].m_hResource = &company;
  zVhPiratePicto[0].m_hResource = &neutral;
  zVhPlayerGradePicture.m_hResource = &grade;
  zCUIManager ui;
  auto* desktop = static_cast<zCUIDesktop*>(ui.CreateDesktop(nullptr));
  desktop->SetSize(2560, 1440);
  zCVhLibraryGo library;
  zCVhPlayer profile;
  zCVhShipSettings base;
  zCVhAIShipSettings ofCompany, pirate, unknown;
  ofCompany.m_iCompanyIndex = 2;
  // Company 9 is outside the five, so the card must fall back to the neutral picture instead of
  // indexing past the company table.
  unknown.m_iCompanyIndex = 9;
  zCVhPlayerShipSettings player;
  for (zCVhShipSettings* design : {static_cast<zCVhShipSettings*>(&base), static_cast<zCVhShipSettings*>(&ofCompany),
                                   static_cast<zCVhShipSettings*>(&pirate), static_cast<zCVhShipSettings*>(&unknown),
                                   static_cast<zCVhShipSettings*>(&player)})
    design->m_oShipShape.m_oGrid.SetSize(zCUInt2(3, 2));
  {
    // The run manager lives in an inner block so that it and its HUD layers are gone before the
    // desktop, the library and the textures declared outside. The layers are created before a card
    // is built because the card is placed under one of them.
    zCVhRunManager run;
    run.m_pLibrary = &library;
    run.m_oHudManager.m_bReadsCursorFile = false;
    run.m_oHudManager.CreateLayers(desktop);
    run.m_oHudManager.TakeWorkbooks();
    const struct {
      const char* name;
      const zCVhShipSettings& design;
      bool profile;
      const zCTexture* picture;
      const char* title;
    } cases[] = {{"a company's design", ofCompany, false, &company, ""},
                 {"no company", pirate, false, &neutral, ""},
                 {"a company the game does not have", unknown, false, &neutral, ""},
                 {"the base design", base, false, &neutral, ""},
                 {"the player's design", player, true, &grade, "Captain"},
                 {"the player's design without a profile", player, false, nullptr, ""}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      run.m_pPlayer = c.profile ? &profile : nullptr;
      zCVhShipGridPicto* grid = nullptr;
      // The grid comes back through the reference as a plain pointer and belongs to the card, its
      // parent. Holding the card alone in a unique_ptr frees both at the end of each round.
      const std::unique_ptr<zCUIWindow> card(c.design.BuildShipPicto(run, grid));
      ASSERT_NE(card, nullptr);
      ASSERT_NE(grid, nullptr);
      EXPECT_EQ(card->GetParent(), run.m_oHudManager.GetLayer("FrontLayer"_zl));
      EXPECT_FALSE(card->IsVisible());
      EXPECT_STREQ(card->m_sTitle.GetText(), c.title);
      std::vector<const zCUIPicture*> row;
      // The layout widget is a child of the card too; the dynamic_cast picks out the pictures and
      // passes over it. The size check that follows guards row[0].
      for (zCUIWindow* child = card->GetFirstChild(); !zCUIWindow::IsEnd(child); child = child->m_pNextSibling) {
        if (auto* picture = dynamic_cast<zCUIPicture*>(child)) row.push_back(picture);
      }
      ASSERT_EQ(row.size(), c.picture ? 1u : 0u);
      if (c.picture) {
        EXPECT_EQ(row[0]->GetTexture().Peek(), c.picture);
        EXPECT_EQ(row[0]->GetX(), 16);
        EXPECT_EQ(row[0]->GetY(), 72);
      }
      EXPECT_EQ(grid->GetParent(), card.get());
      // With a picture at x = 16 the layout starts at 88 + 16 = 104; with none it takes the first
      // place, x = 16, itself.
      EXPECT_EQ(grid->GetX(), c.picture ? 88 + 16 : 16) << "the row's next place";
      EXPECT_EQ(grid->GetY(), 72);
      EXPECT_EQ(grid->m_pShape, &c.design.m_oShipShape);
      EXPECT_EQ(grid->m_pLibrary, &library);
      EXPECT_EQ(grid->m_aoCellStates.GetCount(), 6u);
      EXPECT_FALSE(grid->m_bHealthView);
      // Sized after its pictos: a row of 80 under the 48 header, or the least height without one.
      EXPECT_EQ(card->GetHeight(), c.picture ? 96 + 48 + 32 : 144);
    }
  }
  // The global references must let go while the textures still exist, or they would point at dead
  // stack objects in later tests. The sum of use counts then also shows that no card kept a
  // reference.
  zVhCompanyPictos[2].m_hResource.Release();
  zVhPiratePicto[0].m_hResource.Release();
  zVhPlayerGradePicture.m_hResource.Release();
  EXPECT_EQ(company.GetUseCount() + neutral.GetUseCount() + grade.GetUseCount(), 0u) << "the cards let go of them";
}


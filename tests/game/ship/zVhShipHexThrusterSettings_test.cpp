/*
 * Checks how the thruster hex's settings are stored, loaded, edited, registered and shown.
 * FillAway gives a settings object values that differ from the defaults, so a loaded field tells
 * whether the file held it or the default stayed. SavedAs writes such an object as an older minor
 * version would, and KindsAfterBase lists the rows of that older layout, so loading and layout are
 * checked apart. Other tests cover the full round trip, class ids and clamped entries, the ability
 * list built on registration, the displayed numbers and stored seed files. Each test starts the
 * program registry before it makes any settings.
 */
#include "game/ship/zVhShipHexThrusterSettings.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zRecordingSerializer.h"
#include "game/ship/zVhShipHexPowerGenSettings.h"
#include "game/ship/zVhShipHexThruster.h"
#include "reflect/zProgramStartup.h"
#include "zOldVersionFile.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace zvhthrustersettings_test {

// The settings as a file of an older stored minor version holds them: the hex base as it stands,
// then the rows of the kind's list that such a file holds, dropped values included.
std::string SavedAs(zCVhShipHexThrusterSettings& settings, zUInt16 minor, std::string (*save)(zISerializable&)) {
  // The two template arguments name the settings class and the base whose values come first; the
  // function passed as save decides the format, so one helper serves every entry of kTestFormats.
  return zSaveOlderSettings<zCVhShipHexThrusterSettings, zCVhShipHexSettings>(settings, minor, save);
}

// Each value here must differ from the default, or the version test could not tell a loaded value
// from an untouched one: the thrust force is 1.5 against a default of 1, the time stretch ratio
// 0.4 against 0.2. Effect names start empty, so any name will do. A field added to the version
// table needs a line here too.
void FillAway(zCVhShipHexThrusterSettings& s) {
  s.m_fStructurePoint = 321.0f;
  s.m_fThrustForce = 1.5f;
  s.m_fThrustChargeDuration = 3.0f;
  s.m_oBoostAbilitySettings.m_fCoolDown = 11.0f;
  s.m_fThrustBoostForce = 4.0f;
  s.m_fThrustRatioMaxSpeed = 0.7f;
  s.m_fThrustRatioSteeringRatio = 6.0f;
  s.m_oThrusterParticles.m_bEmitsOnStart = true;
  s.m_oBreakAbilitySettings.m_fCoolDown = 12.0f;
  s.m_fTotalHexnut = 70.0f;
  s.m_iFlameProjectileIndex = 3;
  s.m_fFlameShootFreq = 30.0f;
  s.m_pThrustStartFx.SetTargetName("fx:start"_zl);
  s.m_pBurnOnFx.SetTargetName("fx:burn"_zl);
  s.m_pTimeStretchOnFx.SetTargetName("fx:stretch"_zl);
  s.m_oTimeStretchAbilitySettings.m_fCoolDown = 13.0f;
  s.m_fTimeStretchRatio = 0.4f;
  s.m_fHyperSpaceRatio = 3.0f;
  s.m_fHyperSpaceThrust = 12.0f;
  s.m_fHyperSpaceDuration = 5.0f;
  s.m_pHyperSpaceOnFx.SetTargetName("fx:hyper"_zl);
  s.m_oOptimAbilitySettings.m_fCoolDown = 14.0f;
  s.m_fOptimThrustRatio = 1.5f;
  s.m_pBreakOn2Fx.SetTargetName("fx:break2"_zl);
  s.m_pBreakOnStartFx.SetTargetName("fx:breakstart"_zl);
}

// One row of the version table: a stored minor version and, for each group of fields that arrived
// together, whether such a file holds it. Rows are filled by position, so the order of the flags
// must match the column heading in the table.
struct zSHeld {
  zUInt16 minor;
  bool particles, thrust, boostForce, boostAbility, burn, optim, stretch, breakOn2, hyperThrust, hyperDuration, charge,
      breakStart, hyperFx, stretchFx;
};

// Saves one filled source as each listed version in each format, loads it into a new object and
// expects the source's value where the flag is set and the default elsewhere.
TEST(zVhShipHexThrusterSettings, EachStoredVersionLoadsWhatItHoldsAndKeepsTheDefaultsOfTheRest) {
  zStartProgramRegistry();
  // The flags only ever turn from false to true as the version rises. A group may arrive between
  // two rows: optim, stretch and breakon2 are off at 9 and on at 12, so the table does not say
  // which minor in between brought them.
  const zSHeld cases[] = {
      // minor particles thrust boostforce boostability burn optim stretch breakon2 hyperthrust hyperduration charge breakstart hyperfx stretchfx
      {1, false, false, false, false, false, false, false, false, false, false, false, false, false, false},
      {2, true, false, false, false, false, false, false, false, false, false, false, false, false, false},
      {3, true, true, false, false, false, false, false, false, false, false, false, false, false, false},
      {5, true, true, true, false, false, false, false, false, false, false, false, false, false, false},
      {6, true, true, true, true, false, false, false, false, false, false, false, false, false, false},
      {9, true, true, true, true, true, false, false, false, false, false, false, false, false, false},
      {12, true, true, true, true, true, true, true, true, false, false, false, false, false, false},
      {13, true, true, true, true, true, true, true, true, false, false, false, false, false, true},
      {16, true, true, true, true, true, true, true, true, true, true, true, false, false, true},
      {18, true, true, true, true, true, true, true, true, true, true, true, true, true, true},
  };
  zCVhShipHexThrusterSettings source;
  FillAway(source);
  for (const zSHeld& c : cases) {
    SCOPED_TRACE(c.minor);
    for (const zSTestFormat& format : kTestFormats) {
      SCOPED_TRACE(format.pszName);
      const std::string saved = SavedAs(source, c.minor, format.pfnSave);
      // A new object for every version and format, so that a field the file lacks shows its real
      // default and not a value left by the load before.
      zCVhShipHexThrusterSettings loaded;
      ASSERT_TRUE(format.pfnLoad(loaded, saved));
      const auto pick = [](bool held, auto value, auto fallback) { return held ? value : fallback; };
      // Has no flag: even the oldest version in the table must bring this value back.
      EXPECT_EQ(loaded.m_fStructurePoint, 321.0f);
      EXPECT_EQ(loaded.m_oThrusterParticles.m_bEmitsOnStart, c.particles);
      EXPECT_EQ(loaded.m_fThrustForce, pick(c.thrust, 1.5f, 1.0f));
      EXPECT_EQ(loaded.m_fThrustRatioMaxSpeed, pick(c.thrust, 0.7f, 0.5f));
      EXPECT_EQ(loaded.m_fThrustRatioSteeringRatio, pick(c.thrust, 6.0f, 5.0f));
      // The charge duration came later than the other thrust values: a file of minor 3 brings back
      // the force of 1.5 but leaves this at 2, and only the rows from 16 on expect 3.
      EXPECT_EQ(loaded.m_fThrustChargeDuration, pick(c.charge, 3.0f, 2.0f));
      EXPECT_EQ(loaded.m_fThrustBoostForce, pick(c.boostForce, 4.0f, 3.0f));
      EXPECT_EQ(loaded.m_oBoostAbilitySettings.m_fCoolDown, pick(c.boostAbility, 11.0f, 30.0f));
      EXPECT_EQ(loaded.m_oBreakAbilitySettings.m_fCoolDown, pick(c.burn, 12.0f, 30.0f));
      EXPECT_EQ(loaded.m_fTotalHexnut, pick(c.burn, 70.0f, 50.0f));
      EXPECT_EQ(loaded.m_iFlameProjectileIndex, pick(c.burn, 3, -1));
      EXPECT_EQ(loaded.m_fFlameShootFreq, pick(c.burn, 30.0f, 20.0f));
      // For the effects only the presence of a name is compared: a pointer the file does not hold
      // keeps its empty target name, so empty must be the opposite of held.
      EXPECT_EQ(loaded.m_pThrustStartFx.GetTargetName().IsEmpty(), !c.burn);
      EXPECT_EQ(loaded.m_pBurnOnFx.GetTargetName().IsEmpty(), !c.burn);
      EXPECT_EQ(loaded.m_pTimeStretchOnFx.GetTargetName().IsEmpty(), !c.stretchFx);
      EXPECT_EQ(loaded.m_oTimeStretchAbilitySettings.m_fCoolDown, pick(c.stretch, 13.0f, 30.0f));
      EXPECT_EQ(loaded.m_fTimeStretchRatio, pick(c.stretch, 0.4f, 0.2f));
      EXPECT_EQ(loaded.m_fHyperSpaceRatio, pick(c.stretch, 3.0f, 2.0f));
      EXPECT_EQ(loaded.m_fHyperSpaceThrust, pick(c.hyperThrust, 12.0f, 10.0f));
      EXPECT_EQ(loaded.m_fHyperSpaceDuration, pick(c.hyperDuration, 5.0f, 4.0f));
      EXPECT_EQ(loaded.m_pHyperSpaceOnFx.GetTargetName().IsEmpty(), !c.hyperFx);
      EXPECT_EQ(loaded.m_oOptimAbilitySettings.m_fCoolDown, pick(c.optim, 14.0f, 30.0f));
      EXPECT_EQ(loaded.m_fOptimThrustRatio, pick(c.optim, 1.5f, 1.2f));
      EXPECT_EQ(loaded.m_pBreakOn2Fx.GetTargetName().IsEmpty(), !c.breakOn2);
      EXPECT_EQ(loaded.m_pBreakOnStartFx.GetTargetName().IsEmpty(), !c.breakStart);
    }
  }
}

// The values after the base's that a file of the version holds, top-level kinds only.
std::vector<std::string> KindsAfterBase(zCVhShipHexThrusterSettings& source, zUInt16 minor, std::vector<std::string>* names) {
  // The kinds are returned in file order. Names are appended to the caller's vector at matching
  // indices and never cleared here, so a caller that reuses the vector must empty it first; null
  // means the names are not wanted.
  std::vector<std::string> kinds;
  for (const auto& [kind, name] : zReadOlderRowsAfterBase<zCVhShipHexThrusterSettings, zCVhShipHexSettings>(source, minor)) {
    kinds.push_back(kind);
    if (names) names->push_back(name);
  }
  return kinds;
}

// Pins the row layout itself, not the loaded values: a dropped value still takes its place in an
// old file, so its row has to stay in the list for that version.
TEST(zVhShipHexThrusterSettings, OlderFilesConsumeExactlyTheValuesTheyHeld) {
  zStartProgramRegistry();
  zCVhShipHexThrusterSettings source;
  FillAway(source);
  // 1.3: the force, the backward force nothing reads any more, the four steering values, particles.
  std::vector<std::string> names;
  EXPECT_EQ(KindsAfterBase(source, 3, &names),
            (std::vector<std::string>{"float", "float", "float", "float", "float", "float", "object"}));
  // Stops the test on a wrong count, since the index below would otherwise run past the end.
  ASSERT_EQ(names.size(), 7u);
  EXPECT_EQ(names[1], "m_fBackwardThrustForce");
  // 1.5: the force, the boost force and two unnamed floats, then the steering values and particles.
  names.clear();
  EXPECT_EQ(KindsAfterBase(source, 5, &names),
            (std::vector<std::string>{"float", "float", "float", "float", "float", "float", "float", "float", "object"}));
  ASSERT_EQ(names.size(), 9u);
  // Indices 0 and 1 are the force and the boost force, so the two nameless floats sit at 2 and 3,
  // before the four steering values at 4 to 7 and the particles at 8.
  EXPECT_EQ(names[2], "");
  EXPECT_EQ(names[3], "");
  // 1.6: an unnamed bool before the boost ability, one unnamed float after its force.
  EXPECT_EQ(KindsAfterBase(source, 6, nullptr),
            (std::vector<std::string>{"float", "bool", "object", "float", "float", "float", "float", "float", "float", "object"}));
}

// Looks at the saved text directly, so it shows where the file ends and not just what the loader
// makes of it.
TEST(zVhShipHexThrusterSettings, AVersion16FileStopsAfterTheSecondBreakEffect) {
  zStartProgramRegistry();
  zCVhShipHexThrusterSettings source;
  FillAway(source);
  const std::string saved = SavedAs(source, 16, zTestSaveText);
  EXPECT_EQ(saved.find("fx:breakstart"), std::string::npos);
  const size_t last = saved.rfind("m_sTargetName=");
  ASSERT_NE(last, std::string::npos);
  // The searched key with its equals sign is 14 characters long, so last + 14 is the first
  // character of the value. The find must hit exactly there, which proves that the last target
  // name written is that of the second break effect.
  EXPECT_EQ(saved.find("fx:break2", last), last + 14) << "the last pointer of the file";
  zCVhShipHexThrusterSettings loaded;
  ASSERT_TRUE(zTestLoadText(loaded, saved));
  EXPECT_STREQ(loaded.m_pBreakOn2Fx.GetTargetName().GetText(), "fx:break2");
  EXPECT_TRUE(loaded.m_pBreakOnStartFx.GetTargetName().IsEmpty());
}

TEST(zVhShipHexThrusterSettings, RoundTripsInBothFormatsAndEveryCutFailsWithOneErrorLine) {
  zStartProgramRegistry();
  zCVhShipHexThrusterSettings source;
  FillAway(source);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(source);
    zCVhShipHexThrusterSettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    // Saving the loaded object again must give the same content, which compares every stored value
    // at once without naming the fields.
    EXPECT_EQ(format.pfnSave(loaded), saved);
    // Checked by hand as well, because a value that was neither written nor read would leave both
    // saves equal.
    EXPECT_STREQ(loaded.m_pBreakOnStartFx.GetTargetName().GetText(), "fx:breakstart");
  }
  zExpectEveryCutFailsWithOneErrorLine(source, 3);
}

TEST(zVhShipHexThrusterSettings, IdentitiesAndTheEditorsMinimums) {
  zStartProgramRegistry();
  zCMetaClass* meta = zCVhShipHexThrusterSettings::GetStaticMetaClass();
  EXPECT_EQ(meta->GetVersion().m_u16Minor, 18);
  EXPECT_STREQ(meta->m_sLabel.GetText(), "Ship Hex Thruster");
  EXPECT_EQ(zCVhShipHexThrusterSettings::GetStaticClassId(), 0x2ba875au);
  EXPECT_EQ(zCVhShipHexThruster::GetStaticClassId(), 0x10d0a8fu);
  zCVhShipHexThrusterSettings settings;
  EXPECT_EQ(settings.m_pThrustOnFx.GetRequiredClass()->GetName(), "zCVhParticleGo"_zl);
  EXPECT_EQ(settings.m_pBreakSpawnFx.GetRequiredClass()->GetName(), "zCFxGo"_zl);
  // The caller owns the hex that CreateHex returns, so it goes straight into a unique_ptr.
  std::unique_ptr<zCVhShipHex> hex(settings.CreateHex());
  // Through a reference to a polymorphic object typeid gives the class of the object itself, so
  // the check below asks for exactly the thruster class and would refuse one derived from it.
  const zCVhShipHex& made = *hex;
  EXPECT_EQ(typeid(made), typeid(zCVhShipHexThruster));
  EXPECT_FALSE(hex->m_bKeepsPowerInCut) << "not always on";
  EXPECT_FALSE(hex->m_bWreckOnDestruction);
  struct zSCase {
    const char* name;
    zFloat entered;
    zFloat stored;
    zFloat zCVhShipHexThrusterSettings::*member;
  };
  // Pairs of a value as entered and as kept: 0 for the force rises to 0.01, -1 for the stretch
  // ratio to 0, -5 for the flame frequency to 0.01, while 80 is within bounds and stays.
  const zSCase cases[] = {
      {"m_fThrustForce", 0.0f, 0.01f, &zCVhShipHexThrusterSettings::m_fThrustForce},
      {"m_fTimeStretchRatio", -1.0f, 0.0f, &zCVhShipHexThrusterSettings::m_fTimeStretchRatio},
      {"m_fFlameShootFreq", -5.0f, 0.01f, &zCVhShipHexThrusterSettings::m_fFlameShootFreq},
      {"m_fTotalHexnut", 80.0f, 80.0f, &zCVhShipHexThrusterSettings::m_fTotalHexnut},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.name);
    zCMetaMember* member = zTestFindOwnMember(*meta, c.name);
    ASSERT_NE(member, nullptr);
    // The holder takes the address of a modifiable float, so the const table entry is copied
    // first.
    zFloat entered = c.entered;
    // An entry below the minimum is not refused: the call must succeed and the member then holds
    // the raised value.
    ASSERT_TRUE(zSetMemberValue(*member, &settings, zCValueHolder(zTMetaTypeOf<zFloat>(), &entered, false), -1));
    EXPECT_EQ(settings.*c.member, c.stored);
  }
}

// Copies the list into a std::vector for comparison as a whole. The pointers still refer to
// members of the settings, so identity and order are compared, not contents.
std::vector<zCVhShipHexSpecialAbilitySettings*> Listed(const zCVhShipHexSettings& settings) {
  return std::vector<zCVhShipHexSpecialAbilitySettings*>(settings.m_apActiveAbilities.begin(), settings.m_apActiveAbilities.end());
}

// The abilities are enabled in a different order from the one expected, so the list must follow
// the fixed order. The boost ability is not enabled here and must not appear.
TEST(zVhShipHexThrusterSettings, RegisterListsTheEnabledAbilitiesAfterTheBasesInTheFixedOrder) {
  zStartProgramRegistry();
  zCVhShipHexThrusterGo go;
  zCVhShipHexThrusterSettings& settings = go.m_oShipHexSettings;
  settings.m_oOptimAbilitySettings.m_bEnable = true;
  settings.m_oBreakAbilitySettings.m_bEnable = true;
  settings.m_oTimeStretchAbilitySettings.m_bEnable = true;
  settings.m_oReinforcedAbilitySettings.m_bEnable = true;
  go.Register();
  EXPECT_EQ(Listed(settings), (std::vector<zCVhShipHexSpecialAbilitySettings*>{
                                  &settings.m_oReinforcedAbilitySettings, &settings.m_oBreakAbilitySettings,
                                  &settings.m_oTimeStretchAbilitySettings, &settings.m_oOptimAbilitySettings}));
  // Register also ties the particles component to the object: it sets the owner and enters the
  // component in the object's list, and Unregister has to undo the entry as well as empty the
  // abilities.
  EXPECT_EQ(settings.m_oThrusterParticles.m_pOwner, &go);
  EXPECT_TRUE(go.m_vpComponents.Find(&settings.m_oThrusterParticles, nullptr));
  go.Unregister();
  EXPECT_EQ(settings.m_apActiveAbilities.GetCount(), 0u);
  EXPECT_FALSE(go.m_vpComponents.Find(&settings.m_oThrusterParticles, nullptr)) << "the component left its owner";
}

TEST(zVhShipHexThrusterSettings, TheTextsAndTheToolTipShowTheirNumbers) {
  zStartProgramRegistry();
  const zCVhShipHexThrusterSettings defaults;
  // With the defaults this is (3 - 1) * 100 = 200.
  EXPECT_EQ(zInt32((defaults.m_fThrustBoostForce - defaults.m_fThrustForce) * 100.0f), 200);
  // The ratio is shown as percent away from 1, so 1.2 gives 20 and 0.5 gives -50. Fractions are
  // not simply cut: 12.5 shows as 12 but 20.51 as 21, and below zero -12.5 shows as -13 and -20.2
  // as -21. A change to the rounding has to keep all of these.
  const struct {
    zFloat ratio;
    zInt32 shown;
  } optimizations[] = {{1.2f, 20}, {1.125f, 12}, {1.2051f, 21}, {0.875f, -13}, {0.798f, -21}, {1.0f, 0}, {0.5f, -50}};
  for (const auto& c : optimizations) EXPECT_EQ(zCVhShipHexThrusterSettings::OptimizationPercent(c.ratio), c.shown) << c.ratio;
  zCTArray<zSVhToolTipRow> rows;
  defaults.BuildToolTipRows(nullptr, rows);
  ASSERT_EQ(rows.GetCount(), 1u);
  // The tooltip shows the force times 100, so the default of 1 reads 100.
  EXPECT_EQ(rows[0].m_iValue, 100);
  EXPECT_STREQ(rows[0].m_oPicto.m_sStream.GetText(), "UI\\Pictos80x80\\thruster.png");
  zCVhShipHexThrusterSettings weak;
  weak.m_fThrustForce = 0.257f;
  // Emptied first so that index 0 is the row of the weak thruster and not the one built before.
  rows.Clear();
  weak.BuildToolTipRows(nullptr, rows);
  // 0.257 * 100 is 25.7, which rounding would turn into 26.
  EXPECT_EQ(rows[0].m_iValue, 25) << "cut to a whole number";
}

// The hand seeds of the object fuzz targets that older versions wrote load as those versions read.
TEST(zVhShipHexThrusterSettings, TheOlderSeedsLoad) {
  zStartProgramRegistry();
  struct zSCase {
    zUInt16 minor;
    zFloat thrust, boost;
    bool breakOn2;
  };
  // Each seed adds what its version brought: minor 2 leaves both forces at their defaults, 3
  // brings the thrust of 1.5, 5 the boost of 4, and 16 the second break effect.
  const zSCase cases[] = {{2, 1.0f, 3.0f, false}, {3, 1.5f, 3.0f, false}, {5, 1.5f, 4.0f, false}, {16, 1.5f, 4.0f, true}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.minor);
    zCTArray<zISerializable*> objects;
    // The seed's name is the class name followed by the version, such as
    // zCVhShipHexThrusterSettings-1.16.
    ASSERT_TRUE(zLoadTextSeed(("zCVhShipHexThrusterSettings-1." + std::to_string(c.minor)).c_str(), objects));
    ASSERT_EQ(objects.GetCount(), 1u);
    // The loader hands back general serializable objects; the cast gives null if the seed held
    // another class.
    auto* thruster = dynamic_cast<zCVhShipHexThrusterSettings*>(objects[0]);
    ASSERT_NE(thruster, nullptr);
    EXPECT_EQ(thruster->m_fStructurePoint, 250.0f);
    EXPECT_TRUE(thruster->m_oThrusterParticles.m_bEmitsOnStart) << "every one of them holds the particles";
    EXPECT_EQ(thruster->m_fThrustForce, c.thrust);
    EXPECT_EQ(thruster->m_fThrustBoostForce, c.boost);
    EXPECT_EQ(thruster->m_pBreakOn2Fx.GetTargetName().IsEmpty(), !c.breakOn2);
    EXPECT_TRUE(thruster->m_pBreakOnStartFx.GetTargetName().IsEmpty());
    // The loaded objects belong to the test, and each is deleted through its own meta class
    // because only the base interface is known here.
    for (zISerializable* object : objects) zDeleteInstance(*object->GetMetaClass(), object);
  }
  // The same check for the power generator's older seeds: the generated power comes from the file,
  // while the two later fields must keep their defaults of 1 and null.
  for (zUInt16 minor : {3, 5}) {
    SCOPED_TRACE(minor);
    zCTArray<zISerializable*> objects;
    ASSERT_TRUE(zLoadTextSeed(("zCVhShipHexPowerGenSettings-1." + std::to_string(minor)).c_str(), objects));
    ASSERT_EQ(objects.GetCount(), 1u);
    auto* generator = dynamic_cast<zCVhShipHexPowerGenSettings*>(objects[0]);
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->m_uPowerGenerated, 3u);
    EXPECT_EQ(generator->m_uInfusePowerGenerated, 1u) << "not before 1.7";
    EXPECT_TRUE(generator->m_rLightingGeometryRef.IsNull()) << "not before 1.9";
    for (zISerializable* object : objects) zDeleteInstance(*object->GetMetaClass(), object);
  }
}

}  // namespace zvhthrustersettings_test

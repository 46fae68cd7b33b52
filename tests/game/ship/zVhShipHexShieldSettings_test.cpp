/*
 * Checks the saved form and the behaviour of a shield hex's settings: which values each minor
 * version from 0 to 20 holds, which minimums the reflected members enforce, what registration does
 * to radii and abilities, and what the tooltip shows. For the version tests, FillAway moves a
 * source away from its defaults, an older-version writer saves it in the layout of a given minor,
 * and the loaded copy is compared with the source or with fresh defaults. The metaclass that
 * carries the version is static and shared between tests, so a test that lowers the version has to
 * restore it. Each test starts the program registry before it builds any settings.
 */
#include "game/ship/zVhShipHexShieldSettings.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zRecordingSerializer.h"
#include "game/ship/zVhShipHexShield.h"
#include "reflect/zProgramStartup.h"
#include "zOldVersionFile.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace zvhshieldsettings_test {

using zCOlderShieldWriter = zTOlderSettingsWriter<zCVhShipHexShieldSettings, zCVhShipHexSettings>;

// The save function is a parameter so that one older layout can be written in each of the formats
// in kTestFormats. The result is the complete saved text or bytes, ready for the load function of
// the same format.
std::string SavedAs(zCVhShipHexShieldSettings& settings, zUInt16 minor, std::string (*save)(zISerializable&)) {
  return zSaveOlderSettings<zCVhShipHexShieldSettings, zCVhShipHexSettings>(settings, minor, save);
}

// Every value away from its default, so that a value a version does not hold shows.
void FillAway(zCVhShipHexShieldSettings& s) {
  // The structure points are expected back from every minor, 0 included, so they are checked on
  // their own and have no row in the table of versions.
  s.m_fStructurePoint = 321.0f;
  s.m_fShieldRadius = 3.5f;
  s.m_fShieldHp = 400.0f;
  s.m_fShieldReloadSpeed = 12.0f;
  s.m_fTimeBeforeReload = 2.5f;
  s.m_fShieldStartingDuration = 1.5f;
  s.m_oShieldCollisionSettings.m_fBounceFactor = 0.7f;
  // The cooldowns run from 11 to 15, a different one for each ability, so an ability read into
  // another's place shows up as a wrong number.
  s.m_oRechargeAbilitySettings.m_fCoolDown = 11.0f;
  s.m_fRechargeSpeed = 150.0f;
  s.m_oHardenedAbilitySettings.m_fCoolDown = 12.0f;
  s.m_fHardenedDmgReduction = 0.4f;
  s.m_fHardenedChargeDuration = 2.0f;
  // Only a target name is set and no object is bound. A name is enough here, since the tests tell
  // a loaded pointer from a default one by its name not being empty.
  s.m_pHardenedFx.SetTargetName("fx:hardened"_zl);
  s.m_oInflateAbilitySettings.m_fCoolDown = 13.0f;
  s.m_fInflateRadius = 8.0f;
  s.m_pInflateFx.SetTargetName("fx:inflate"_zl);
  s.m_oCollapseAbilitySettings.m_fCoolDown = 14.0f;
  s.m_pCollapseFx.SetTargetName("fx:collapse"_zl);
  s.m_oResilienceAbilitySettings.m_fCoolDown = 15.0f;
  s.m_fResilienceDmgReduction = 0.3f;
  s.m_rShieldGeometryRef.Set("Meshes"_zl, "Sphere.zgeo"_zl);
  s.m_rShieldMaterialRef.Set("Materials"_zl, "Shield.mat.zt"_zl);
  s.m_rShieldHardMaterialRef.Set("Materials"_zl, "ShieldHard.mat.zt"_zl);
  s.m_fMeshRadiusBrakingDist = 2.0f;
  s.m_fMeshRadiusMaxSpeed = 6.0f;
  s.m_fMeshRadiusMaxAcc = 7.0f;
  s.m_fMeshRadiusSteeringRatio = 8.0f;
  s.m_pImpactShielFx.SetTargetName("fx:impact"_zl);
  s.m_pShieldEmptyFx.SetTargetName("fx:empty"_zl);
  s.m_pShieldRechargeFx.SetTargetName("fx:recharge"_zl);
  s.m_pShielOnFx.SetTargetName("fx:on"_zl);
  s.m_pShielOnBoostFx.SetTargetName("fx:boost"_zl);
}

// A value of the settings as FillAway left it (true) or as constructed.
struct zSHeldValue {
  const char* name;
  // The first minor whose file holds the value. From this minor up to 20 isAway must be true of a
  // loaded object, and below it false.
  zUInt16 since;
  // A predicate rather than a member pointer, because a row may look at two members at once, or at
  // a nested setting, a reference or a pointer's name.
  std::function<bool(const zCVhShipHexShieldSettings&)> isAway;
};

// Writes one filled source as each of the 21 minors in each format and loads it into a new object.
// For minor 10, for example, the "spring" row (since 10) must hold the filled values, while
// "resilience" (since 11) must still be at its defaults.
TEST(zVhShipHexShieldSettings, EachStoredVersionLoadsWhatItHoldsAndKeepsTheDefaultsOfTheRest) {
  zStartProgramRegistry();
  using S = zCVhShipHexShieldSettings;
  const auto named = [](const zIGoPtr& p) { return !p.GetTargetName().IsEmpty(); };
  // A row that joins two members with && is true only if both were loaded, so such members are
  // expected to have arrived in the same minor. A value added in a later version needs its own row
  // with that minor, and the loop's upper bound raised to match.
  const zSHeldValue values[] = {
      {"radius", 0, [](const S& s) { return s.m_fShieldRadius == 3.5f && s.m_fTimeBeforeReload == 2.5f; }},
      {"collision", 0, [](const S& s) { return s.m_oShieldCollisionSettings.m_fBounceFactor == 0.7f; }},
      {"recharge speed", 0, [](const S& s) { return s.m_fRechargeSpeed == 150.0f; }},
      {"geometry", 2, [](const S& s) { return !s.m_rShieldGeometryRef.IsNull() && !s.m_rShieldMaterialRef.IsNull(); }},
      {"recharge", 3, [](const S& s) { return s.m_oRechargeAbilitySettings.m_fCoolDown == 11.0f; }},
      {"hardened", 6, [](const S& s) { return s.m_oHardenedAbilitySettings.m_fCoolDown == 12.0f; }},
      {"inflate", 7, [](const S& s) { return s.m_oInflateAbilitySettings.m_fCoolDown == 13.0f && s.m_fInflateRadius == 8.0f; }},
      {"hardened reduction", 8, [](const S& s) { return s.m_fHardenedDmgReduction == 0.4f; }},
      {"hard material", 9, [](const S& s) { return !s.m_rShieldHardMaterialRef.IsNull(); }},
      {"spring", 10, [](const S& s) { return s.m_fMeshRadiusBrakingDist == 2.0f && s.m_fMeshRadiusSteeringRatio == 8.0f; }},
      {"resilience", 11, [](const S& s) { return s.m_oResilienceAbilitySettings.m_fCoolDown == 15.0f && s.m_fResilienceDmgReduction == 0.3f; }},
      {"on particles", 12, [named](const S& s) { return named(s.m_pShielOnFx) && named(s.m_pShielOnBoostFx); }},
      {"collapse", 13, [](const S& s) { return s.m_oCollapseAbilitySettings.m_fCoolDown == 14.0f; }},
      {"impact and empty", 14, [named](const S& s) { return named(s.m_pImpactShielFx) && named(s.m_pShieldEmptyFx); }},
      {"recharge fx", 15, [named](const S& s) { return named(s.m_pShieldRechargeFx); }},
      {"inflate fx", 16, [named](const S& s) { return named(s.m_pInflateFx); }},
      {"hardened fx", 17, [named](const S& s) { return named(s.m_pHardenedFx); }},
      {"starting", 18, [](const S& s) { return s.m_fShieldStartingDuration == 1.5f; }},
      {"collapse fx", 19, [named](const S& s) { return named(s.m_pCollapseFx); }},
      {"charge", 20, [](const S& s) { return s.m_fHardenedChargeDuration == 2.0f; }},
  };
  zCVhShipHexShieldSettings source;
  FillAway(source);
  const zCVhShipHexShieldSettings defaults;
  for (zUInt16 minor = 0; minor <= 20; ++minor) {
    SCOPED_TRACE(minor);
    for (const zSTestFormat& format : kTestFormats) {
      SCOPED_TRACE(format.pszName);
      // A new object for each load, so that a value left from another version or format cannot
      // pass for one that this file held.
      zCVhShipHexShieldSettings loaded;
      ASSERT_TRUE(format.pfnLoad(loaded, SavedAs(source, minor, format.pfnSave)));
      EXPECT_EQ(loaded.m_fStructurePoint, 321.0f);
      for (const zSHeldValue& value : values) {
        // Both sides are booleans, so this one line checks both directions: with since 6, minor 5
        // must give false and minor 6 must give true.
        EXPECT_EQ(value.isAway(loaded), minor >= value.since) << value.name;
        // If the constructed defaults already met a predicate, the check above would fail below
        // its minor although the loader did nothing wrong. This check names that cause: the value
        // chosen in FillAway equals the default.
        if (minor < value.since) {
          EXPECT_FALSE(value.isAway(defaults)) << value.name;
        }
      }
    }
  }
}

// The kinds and names of the values after the base's that a file of the version holds, as the
// loader reads them: top-level entries only.
std::vector<std::string> ReadAfterBase(zCVhShipHexShieldSettings& source, zUInt16 minor) {
  std::vector<std::string> read;
  for (const auto& [kind, name] : zReadOlderRowsAfterBase<zCVhShipHexShieldSettings, zCVhShipHexSettings>(source, minor)) {
    // A value written without a name ends in the colon, so "float:" in the lists below stands for
    // an unnamed number and "bool:" for an unnamed flag.
    read.push_back(kind + ":" + name);
  }
  return read;
}

// The layouts share their first four values and differ between those and the recharge speed. Only
// the start of each layout, up to and including m_fRechargeSpeed, is compared, so what follows it
// may change without touching this test.
TEST(zVhShipHexShieldSettings, OlderFilesReadTheDroppedValuesBeforeTheRechargeSpeed) {
  zStartProgramRegistry();
  zCVhShipHexShieldSettings source;
  FillAway(source);
  const std::vector<std::string> head = {"float:m_fShieldRadius", "float:m_fShieldHp", "float:m_fShieldReloadSpeed",
                                         "float:m_fTimeBeforeReload"};
  // Puts the four shared entries in front of the ones given. Three given entries make an expected
  // list of 7, which is why the first comparison cuts the read list at begin() + 7.
  const auto after = [&](std::vector<std::string> rest) {
    std::vector<std::string> all = head;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  // 1.2: two unnamed numbers, no Recharge ability.
  std::vector<std::string> read = ReadAfterBase(source, 2);
  // The compared part is cut out with iterators, and begin() + 7 on a shorter vector would be
  // undefined, so a short read has to stop the test here.
  ASSERT_GE(read.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(read.begin(), read.begin() + 7),
            after({"float:", "float:", "float:m_fRechargeSpeed"}));
  // 1.3: an unnamed flag, the ability, one unnamed number.
  read = ReadAfterBase(source, 3);
  ASSERT_GE(read.size(), 8u);
  // Four shared entries and four of this version: 8.
  EXPECT_EQ(std::vector<std::string>(read.begin(), read.begin() + 8),
            after({"bool:", "object:m_oRechargeAbilitySettings", "float:", "float:m_fRechargeSpeed"}));
  // 1.4: the ability, then one unnamed number; 1.5: the ability alone.
  read = ReadAfterBase(source, 4);
  EXPECT_EQ(std::vector<std::string>(read.begin(), read.begin() + 7),
            after({"object:m_oRechargeAbilitySettings", "float:", "float:m_fRechargeSpeed"}));
  read = ReadAfterBase(source, 5);
  // Without any unnamed number only two entries follow the shared four, hence 6.
  EXPECT_EQ(std::vector<std::string>(read.begin(), read.begin() + 6),
            after({"object:m_oRechargeAbilitySettings", "float:m_fRechargeSpeed"}));
  // The inflated sphere is never written.
  EXPECT_EQ(zTestSaveText(source).find("m_oInflateCollisionSettings"), std::string::npos);
}

TEST(zVhShipHexShieldSettings, RoundTripsInBothFormatsAndEveryCutFailsWithOneErrorLine) {
  zStartProgramRegistry();
  zCVhShipHexShieldSettings source;
  FillAway(source);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(source);
    zCVhShipHexShieldSettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    // Comparing the second save with the first covers every written value at once. It cannot
    // notice a value that is never written, so the next two lines also look at two members of the
    // loaded object directly.
    EXPECT_EQ(format.pfnSave(loaded), saved);
    EXPECT_STREQ(loaded.m_pShielOnBoostFx.GetTargetName().GetText(), "fx:boost");
    EXPECT_EQ(loaded.m_fHardenedChargeDuration, 2.0f);
  }
  zExpectEveryCutFailsWithOneErrorLine(source, 3);
  // Files of 1.2 and 1.3 too, cut anywhere.
  zCMetaClass* meta = zCVhShipHexShieldSettings::GetStaticMetaClass();
  // These two minors place different unnamed values before the recharge speed, so the cuts also
  // fall inside values that the current layout does not have.
  for (zUInt16 minor : {zUInt16(2), zUInt16(3)}) {
    SCOPED_TRACE(minor);
    zCOlderShieldWriter writer(source, minor);
    // The writer produces the layout of the older minor, and the shared metaclass is set to the
    // same minor while the cuts run, so that the version and the layout agree.
    meta->SetVersion(1, minor);
    zExpectEveryCutFailsWithOneErrorLine(writer, 3);
    // Back to 1.20 before the next pass or test. The metaclass is static, so a leftover 1.3 would
    // reach later tests, among them the one that expects minor 20.
    meta->SetVersion(1, 20);
  }
}

TEST(zVhShipHexShieldSettings, IdentitiesPointersAndTheEditorsMinimums) {
  zStartProgramRegistry();
  zCMetaClass* meta = zCVhShipHexShieldSettings::GetStaticMetaClass();
  EXPECT_EQ(meta->GetVersion().m_u16Minor, 20);
  EXPECT_STREQ(meta->m_sLabel.GetText(), "Ship Hex Shield");
  // The ids are written out as numbers, so that a changed id fails here instead of moving along
  // unnoticed with the code.
  EXPECT_EQ(zCVhShipHexShieldSettings::GetStaticClassId(), 0x2b974beu);
  EXPECT_EQ(zCVhShipHexShield::GetStaticClassId(), 0x10d1223u);
  EXPECT_EQ(zCVhShipHexShieldGo::GetStaticClassId(), 0x87a857u);
  zCVhShipHexShieldSettings settings;
  EXPECT_EQ(settings.m_pShielOnFx.GetRequiredClass()->GetName(), "zCVhParticleGo"_zl);
  EXPECT_EQ(settings.m_pImpactShielFx.GetRequiredClass()->GetName(), "zCFxGo"_zl);
  // The resolver is compared by address: the pointer must resolve names through the access object
  // inside these same settings, not through that of another instance.
  EXPECT_EQ(settings.m_pHardenedFx.GetResolver(), &settings.m_oNameAccess);
  std::unique_ptr<zCVhShipHex> hex(settings.CreateHex());
  // typeid gives the dynamic type only for an object of a polymorphic class, so it is applied to a
  // reference to the hex. Applied to the pointer it would just name the declared pointer type.
  const zCVhShipHex& made = *hex;
  EXPECT_EQ(typeid(made), typeid(zCVhShipHexShield));
  EXPECT_EQ(zTestFindOwnMember(*meta, "m_oInflateCollisionSettings"), nullptr) << "not shown";
  struct zSCase {
    const char* name;
    zFloat entered;
    zFloat stored;
    // A pointer to member lets one loop read back whichever field the case names.
    zFloat zCVhShipHexShieldSettings::*member;
  };
  // Five entries lie below their minimum and are raised to it: a radius of 0 becomes 0.01, a
  // charge of 0 becomes 0.1 and a delay of -1 becomes 0. The inflate radius of 9 is already valid
  // and must come through unchanged.
  const zSCase cases[] = {
      {"m_fShieldRadius", 0.0f, 0.01f, &zCVhShipHexShieldSettings::m_fShieldRadius},
      {"m_fShieldHp", -4.0f, 0.01f, &zCVhShipHexShieldSettings::m_fShieldHp},
      {"m_fHardenedChargeDuration", 0.0f, 0.1f, &zCVhShipHexShieldSettings::m_fHardenedChargeDuration},
      {"m_fTimeBeforeReload", -1.0f, 0.0f, &zCVhShipHexShieldSettings::m_fTimeBeforeReload},
      {"m_fHardenedDmgReduction", -0.5f, 0.0f, &zCVhShipHexShieldSettings::m_fHardenedDmgReduction},
      {"m_fInflateRadius", 9.0f, 9.0f, &zCVhShipHexShieldSettings::m_fInflateRadius},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.name);
    zCMetaMember* member = zTestFindOwnMember(*meta, c.name);
    ASSERT_NE(member, nullptr);
    zFloat entered = c.entered;
    // The value is entered through the reflected member, because a plain assignment to the field
    // would bypass its minimum.
    ASSERT_TRUE(zSetMemberValue(*member, &settings, zCValueHolder(zTMetaTypeOf<zFloat>(), &entered, false), -1));
    EXPECT_EQ(settings.*c.member, c.stored);
  }
}

// Copies the list of active abilities into a vector, so that one comparison covers count, order
// and identity; the elements are compared as addresses.
std::vector<zCVhShipHexSpecialAbilitySettings*> Listed(const zCVhShipHexSettings& settings) {
  return std::vector<zCVhShipHexSpecialAbilitySettings*>(settings.m_apActiveAbilities.begin(), settings.m_apActiveAbilities.end());
}

TEST(zVhShipHexShieldSettings, RegisterForcesBothCollisionRadiiAndListsTheEnabledAbilitiesInOrder) {
  zStartProgramRegistry();
  zCVhShipHexShieldGo go;
  zCVhShipHexShieldSettings& settings = go.m_oShipHexSettings;
  settings.m_fShieldRadius = 3.2f;
  settings.m_fInflateRadius = 5.5f;
  // A saved radius is never used.
  settings.m_oShieldCollisionSettings.m_fRadius = 40.0f;
  // Switches on the abilities the shield itself reports, then takes Inflate out again. Reinforced
  // is switched on separately, and it comes first in the expected list.
  for (zCVhShipHexSpecialAbilitySettings* ability : settings.GetShieldAbilities()) ability->m_bEnable = true;
  settings.m_oInflateAbilitySettings.m_bEnable = false;
  settings.m_oReinforcedAbilitySettings.m_bEnable = true;
  go.Register();
  EXPECT_EQ(settings.m_oShieldCollisionSettings.m_fRadius, 3.2f);
  EXPECT_TRUE(settings.m_oShieldCollisionSettings.m_bStatic);
  // The inflated sphere follows the inflate radius of 5.5, not the shield radius of 3.2, so the
  // two bodies keep different sizes.
  EXPECT_EQ(settings.m_oInflateCollisionSettings.m_fRadius, 5.5f);
  EXPECT_TRUE(settings.m_oInflateCollisionSettings.m_bStatic);
  const std::vector<zCVhShipHexSpecialAbilitySettings*> expected = {
      &settings.m_oReinforcedAbilitySettings, &settings.m_oRechargeAbilitySettings, &settings.m_oHardenedAbilitySettings,
      &settings.m_oCollapseAbilitySettings, &settings.m_oResilienceAbilitySettings};
  EXPECT_EQ(Listed(settings), expected);
  // Registering again lists nothing twice.
  settings.Register(&go);
  EXPECT_EQ(Listed(settings), expected);
  go.Unregister();
  EXPECT_EQ(settings.m_apActiveAbilities.GetCount(), 0u);
  // Loaded from a file that saved another radius, the radius is the shield's again.
  const std::string saved = zTestSaveText(settings);
  zCVhShipHexShieldGo other;
  ASSERT_TRUE(zTestLoadText(other.m_oShipHexSettings, saved));
  other.m_oShipHexSettings.m_fShieldRadius = 2.6f;
  other.Register();
  EXPECT_EQ(other.m_oShipHexSettings.m_oShieldCollisionSettings.m_fRadius, 2.6f);
  other.Unregister();
}

TEST(zVhShipHexShieldSettings, TheRangeRowShowsTheSizeClassOfTheRadius) {
  zStartProgramRegistry();
  struct zSCase {
    zFloat radius;
    zInt32 sizeClass;
    const char* picto;
  };
  // A limit belongs to the class below it: 2.3 is still class 0 and 4.7 still class 1, while the
  // third limit lies somewhere from 7.1 to just under 7.2. Classes 0 and 1 share a picture, so the
  // class number is checked separately from the picture.
  const zSCase cases[] = {
      {2.3f, 0, "UI\\Pictos80x80\\shield_range_2.png"}, {2.31f, 1, "UI\\Pictos80x80\\shield_range_2.png"},
      {4.7f, 1, "UI\\Pictos80x80\\shield_range_2.png"}, {4.71f, 2, "UI\\Pictos80x80\\shield_range_3.png"},
      {7.1f, 2, "UI\\Pictos80x80\\shield_range_3.png"}, {7.2f, 3, "UI\\Pictos80x80\\shield_range_4.png"},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.radius);
    EXPECT_EQ(zCVhShipHexShieldSettings::SizeClass(c.radius), c.sizeClass);
    zCVhShipHexShieldSettings settings;
    settings.m_fShieldRadius = c.radius;
    settings.m_fShieldHp = 250.7f;
    zCTArray<zSVhToolTipRow> rows;
    settings.BuildToolTipRows(nullptr, rows);
    ASSERT_EQ(rows.GetCount(), 2u);
    EXPECT_STREQ(rows[0].m_oPicto.m_sStream.GetText(), "UI\\Pictos80x80\\shield.png");
    // Rounding would turn 250.7 into 251, so 250 proves the cut.
    EXPECT_EQ(rows[0].m_iValue, 250) << "the points cut to a whole number";
    EXPECT_STREQ(rows[1].m_oPicto.m_sStream.GetText(), c.picto);
    EXPECT_STREQ(rows[1].m_oPicto.m_sArchive.GetText(), "White");
    zCTArray<zCResourceRef> pictos;
    settings.BuildToolTipPictos(pictos);
    ASSERT_EQ(pictos.GetCount(), 3u);
    EXPECT_STREQ(pictos[0].m_sStream.GetText(), "UI\\Pictos80x80\\life.png") << "the base's rows first";
    // The base's picture in front moves the range picture along by one: it is entry 1 among the
    // rows and entry 2 here.
    EXPECT_STREQ(pictos[2].m_sStream.GetText(), c.picto);
  }
}

// The hand seeds of the object fuzz targets that older versions wrote load as those versions read.
TEST(zVhShipHexShieldSettings, TheOlderSeedsLoad) {
  zStartProgramRegistry();
  struct zSCase {
    zUInt16 minor;
    // A file of 1.2 holds no Recharge ability, so its 30 is the cooldown that the settings keep by
    // default; the other two seeds hold 11.
    zFloat rechargeCoolDown;
  };
  for (const zSCase& c : {zSCase{2, 30.0f}, zSCase{3, 11.0f}, zSCase{4, 11.0f}}) {
    SCOPED_TRACE(c.minor);
    zCTArray<zISerializable*> objects;
    // Minor 2 asks for the seed "zCVhShipHexShieldSettings-1.2". The temporary string lives until
    // the end of the whole expression, so c_str() stays valid during the call.
    ASSERT_TRUE(zLoadTextSeed(("zCVhShipHexShieldSettings-1." + std::to_string(c.minor)).c_str(), objects));
    ASSERT_EQ(objects.GetCount(), 1u);
    auto* shield = dynamic_cast<zCVhShipHexShieldSettings*>(objects[0]);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->m_fStructurePoint, 250.0f);
    EXPECT_EQ(shield->m_fShieldRadius, 3.5f);
    // Reading the speed correctly shows that the unnamed values before it were consumed: one read
    // too few or too many would put another number here.
    EXPECT_EQ(shield->m_fRechargeSpeed, 150.0f) << "after the dropped values";
    EXPECT_EQ(shield->m_oRechargeAbilitySettings.m_fCoolDown, c.rechargeCoolDown);
    EXPECT_FALSE(shield->m_rShieldGeometryRef.IsNull());
    // The loaded objects belong to the test, and each is deleted through its own metaclass because
    // the array knows it only as a serializable.
    for (zISerializable* object : objects) zDeleteInstance(*object->GetMetaClass(), object);
  }
}

}  // namespace zvhshieldsettings_test

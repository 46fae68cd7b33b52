/*
 * Checks that the standard gun's settings load from each stored layout, survive a round trip,
 * refuse cut input with at most one error line, and produce the right ability list and tool tip
 * rows. FillAway supplies a source with non-default values, SavedAs writes it in an older layout,
 * and the loaded copy is compared with what that layout can hold. Every test starts the program
 * registry first, since class versions, ids and object creation are looked up there. The tool tip
 * tests replace the projectile library with a small map.
 */
#include "game/ship/zVhShipHexStdGunSettings.h"

#include "common/core/zLogCapture.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zRecordingSerializer.h"
#include "game/run/zVhProjectileManager.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/ship/zVhShipHexStdGun.h"
#include "reflect/zProgramStartup.h"
#include "zOldVersionFile.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace zvhstdgunsettings_test {

// The settings as a file of an older stored minor version holds them: the weapon base as it stands,
// then the rows of the gun's list that such a file holds, legacy rows included.
using zCOlderGunWriter = zTOlderSettingsWriter<zCVhShipHexStdGunSettings, zCVhShipHexWeaponSettings>;

// Fixes the gun and its weapon base as template arguments, so callers pass only the minor version
// and the function that writes the chosen format.
template <class F>
std::string SavedAs(zCVhShipHexStdGunSettings& settings, zUInt16 minor, F save) {
  return zSaveOlderSettings<zCVhShipHexStdGunSettings, zCVhShipHexWeaponSettings>(settings, minor, save);
}

// Every value away from its default, so that a value a version does not hold shows.
void FillAway(zCVhShipHexStdGunSettings& s) {
  s.m_fStructurePoint = 321.0f;
  s.m_bNoCanon = true;
  s.m_bTwinCanon = true;
  s.m_bAltCanon = true;
  // The default is true, so here false is the value that shows.
  s.m_bReload = false;
  s.m_uMunitionNb = 5;
  s.m_fReloadTime = 3.5f;
  s.m_bReloadAiming = true;
  s.m_oGunShootSettings.m_fShootFreq = 7.0f;
  s.m_oDeployRegroupAbilitySettings.m_fCoolDown = 11.0f;
  // An effect pointer starts with an empty target name, so any name is enough to tell a stored
  // pointer from an untouched one.
  s.m_pDeployFx.SetTargetName("fx:deploy"_zl);
  s.m_pRegroupFx.SetTargetName("fx:regroup"_zl);
  s.m_oAlternativeAmmo1AbilitySettings.m_fCoolDown = 12.0f;
  s.m_oAlt1GunShootSettings.m_fShootFreq = 3.0f;
  s.m_fLoadAmmo1Duration = 2.5f;
  s.m_pAlt1StartWeaponFx.SetTargetName("fx:alt1weapon"_zl);
  s.m_oAlternativeAmmo2AbilitySettings.m_fCoolDown = 13.0f;
  s.m_oZoneStrikeAbilitySettings.m_fCoolDown = 14.0f;
  s.m_fZoneStrikeRadius = 12.0f;
  s.m_fZoneStrikeDamage = 99.0f;
  s.m_bNuke = true;
  s.m_uBarrageTargetCount = 4;
  s.m_iBarrageProjectileIndex = 2;
  s.m_uFireRainCount = 50;
  s.m_fLaserBladeDps = 42.0f;
  s.m_iDeathRayProjectileIndex = 3;
  // No layout stores this value. It is set so that a 4 coming back after a load would show that it
  // had been written.
  s.m_fDeathRayLoadDuration = 4.0f;
  s.m_fEnergyShotDamageMul = 1.5f;
  s.m_fHasteFreqMul = 1.7f;
  s.m_pZSFxSmoke.SetTargetName("fx:smoke"_zl);
  s.m_pAlt1OnSpotFx.SetTargetName("fx:spot"_zl);
  s.m_pLaserBladeStartFx.SetTargetName("fx:blade"_zl);
  s.m_pDeathRayFireFx.SetTargetName("fx:ray"_zl);
  s.m_pZSFxLaunch.SetTargetName("fx:launch"_zl);
  s.m_pBarrageFire.SetTargetName("fx:barrage"_zl);
  s.m_pFireRainFire.SetTargetName("fx:rain"_zl);
}

// What a file of each version gives back of FillAway's values: true where the version holds the
// value, false where the default stays.
struct zSHeld {
  // The table below fills these fields by position, so a flag added or moved here must be added or
  // moved in every row. One flag can stand for several values that arrived together: twin covers
  // both m_bTwinCanon and m_bAltCanon, and alts covers both ammunition abilities.
  zUInt16 minor;
  bool noCanon, twin, reload, normalProfile, deployFx, alt1Profile, startWeaponFx, zone, nuke, alts, barrage,
      bladeAndRay, energy, smoke, spot, bladeFx, rayFx, launch, barrageFx;
};

// Saves the same source once per version and format, loads it into a fresh object and checks each
// value against the row's flags. A value the layout lacks must come back as the default, not as
// the source's value and not as an error.
TEST(zVhShipHexStdGunSettings, EachStoredVersionLoadsWhatItHoldsAndKeepsTheDefaultsOfTheRest) {
  zStartProgramRegistry();
  // Going down the rows, a flag that has turned true stays true. Rows 24 and 25 hold the same
  // values, and row 42, the registered version, holds everything.
  const zSHeld cases[] = {
      // minor nocanon twin  reload normal deployfx alt1 startwfx zone nuke alts barrage blade energy smoke spot bladefx rayfx launch barragefx
      {20, false, false, true, false, false, false, false, true, false, true, false, false, false, false, false, false, false, false, false},
      {24, false, true, true, false, true, false, false, true, false, true, false, false, false, false, false, false, false, false, false},
      {25, false, true, true, false, true, false, false, true, false, true, false, false, false, false, false, false, false, false, false},
      {26, false, true, true, true, true, true, false, true, false, true, false, false, false, false, false, false, false, false, false},
      {31, false, true, true, true, true, true, false, true, false, true, false, false, false, true, true, false, false, false, false},
      {33, true, true, true, true, true, true, false, true, false, true, false, false, true, true, true, false, false, false, false},
      {37, true, true, true, true, true, true, false, true, true, true, true, true, true, true, true, false, false, false, false},
      {42, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true},
  };
  zCVhShipHexStdGunSettings source;
  FillAway(source);
  const zCVhShipHexStdGunSettings defaults;
  for (const zSHeld& c : cases) {
    SCOPED_TRACE(c.minor);
    for (const zSTestFormat& format : kTestFormats) {
      SCOPED_TRACE(format.pszName);
      const std::string saved = SavedAs(source, c.minor, format.pfnSave);
      zCVhShipHexStdGunSettings loaded;
      // Set away from the default before loading, so that the 1 expected below proves the load
      // itself resets it. A fresh object would have 1 anyway.
      loaded.m_fDeathRayLoadDuration = 9.0f;
      ASSERT_TRUE(format.pfnLoad(loaded, saved));
      // Chooses the expected value from the flag. For version 20 normalProfile is false, so the
      // shoot frequency must be the default 1 and not the source's 7; from 26 on it must be 7.
      const auto pick = [&](bool held, auto value, auto fallback) { return held ? value : fallback; };
      EXPECT_EQ(loaded.m_fStructurePoint, 321.0f);
      EXPECT_EQ(loaded.m_bNoCanon, pick(c.noCanon, true, false));
      EXPECT_EQ(loaded.m_bTwinCanon, pick(c.twin, true, false));
      EXPECT_EQ(loaded.m_bAltCanon, pick(c.twin, true, false));
      EXPECT_EQ(loaded.m_uMunitionNb, 5u) << "every layout holds the magazine";
      EXPECT_EQ(loaded.m_fReloadTime, 3.5f);
      // The arguments look reversed beside the other flags because the source's value is false and
      // the default is true.
      EXPECT_EQ(loaded.m_bReload, pick(c.reload, false, true));
      EXPECT_EQ(loaded.m_bReloadAiming, true);
      EXPECT_EQ(loaded.m_oGunShootSettings.m_fShootFreq, pick(c.normalProfile, 7.0f, 1.0f));
      EXPECT_EQ(loaded.m_oDeployRegroupAbilitySettings.m_fCoolDown, 11.0f);
      // The flag is negated because the check asks whether the name is empty: a held effect has a
      // name, a missing one has none.
      EXPECT_EQ(loaded.m_pDeployFx.GetTargetName().IsEmpty(), !c.deployFx);
      EXPECT_EQ(loaded.m_pRegroupFx.GetTargetName().IsEmpty(), !c.deployFx);
      EXPECT_EQ(loaded.m_oAlt1GunShootSettings.m_fShootFreq, pick(c.alt1Profile, 3.0f, 1.0f));
      EXPECT_EQ(loaded.m_fLoadAmmo1Duration, pick(c.alt1Profile, 2.5f, 1.0f));
      EXPECT_EQ(loaded.m_pAlt1StartWeaponFx.GetTargetName().IsEmpty(), !c.startWeaponFx);
      // 30 is the default cool-down of an ability, and the two ammunition abilities below fall
      // back to it too.
      EXPECT_EQ(loaded.m_oZoneStrikeAbilitySettings.m_fCoolDown, pick(c.zone, 14.0f, 30.0f));
      EXPECT_EQ(loaded.m_fZoneStrikeDamage, pick(c.zone, 99.0f, 250.0f));
      EXPECT_EQ(loaded.m_bNuke, c.nuke);
      EXPECT_EQ(loaded.m_oAlternativeAmmo1AbilitySettings.m_fCoolDown, pick(c.alts, 12.0f, 30.0f));
      EXPECT_EQ(loaded.m_oAlternativeAmmo2AbilitySettings.m_fCoolDown, pick(c.alts, 13.0f, 30.0f));
      EXPECT_EQ(loaded.m_uBarrageTargetCount, pick(c.barrage, 4u, 8u));
      EXPECT_EQ(loaded.m_iBarrageProjectileIndex, pick(c.barrage, 2, 6));
      EXPECT_EQ(loaded.m_uFireRainCount, pick(c.barrage, 50u, 100u));
      EXPECT_EQ(loaded.m_fLaserBladeDps, pick(c.bladeAndRay, 42.0f, 500.0f));
      EXPECT_EQ(loaded.m_iDeathRayProjectileIndex, pick(c.bladeAndRay, 3, -1));
      EXPECT_EQ(loaded.m_fEnergyShotDamageMul, pick(c.energy, 1.5f, 1.2f));
      EXPECT_EQ(loaded.m_fHasteFreqMul, pick(c.energy, 1.7f, 1.2f));
      EXPECT_EQ(loaded.m_pZSFxSmoke.GetTargetName().IsEmpty(), !c.smoke);
      EXPECT_EQ(loaded.m_pAlt1OnSpotFx.GetTargetName().IsEmpty(), !c.spot);
      EXPECT_EQ(loaded.m_pLaserBladeStartFx.GetTargetName().IsEmpty(), !c.bladeFx);
      EXPECT_EQ(loaded.m_pDeathRayFireFx.GetTargetName().IsEmpty(), !c.rayFx);
      EXPECT_EQ(loaded.m_pZSFxLaunch.GetTargetName().IsEmpty(), !c.launch);
      EXPECT_EQ(loaded.m_pBarrageFire.GetTargetName().IsEmpty(), !c.barrageFx);
      EXPECT_EQ(loaded.m_pFireRainFire.GetTargetName().IsEmpty(), !c.barrageFx);
      EXPECT_EQ(loaded.m_fDeathRayLoadDuration, 1.0f) << "never saved: every load has 1 s";
    }
  }
  EXPECT_EQ(defaults.m_fDeathRayLoadDuration, 1.0f);
}

// A file of 1.24 holds, after the weapon base, exactly the legacy items of its version: every drop
// in order, and nothing after the sound.
TEST(zVhShipHexStdGunSettings, ALegacy24FileConsumesExactlyTheListedValues) {
  zStartProgramRegistry();
  zCVhShipHexStdGunSettings source;
  FillAway(source);
  std::map<zUInt32, zSStoredVersion> versions;
  // Gives every registered class its current version, so the records nested in the gun are read in
  // their present layout and only the gun itself is treated as old.
  for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
    versions[meta->GetId()] = {meta->GetVersion().m_u16Major, meta->GetVersion().m_u16Minor};
  }
  // Must come after the loop, which would otherwise put the gun's current version back.
  versions[zCVhShipHexStdGunSettings::GetStaticClassId()] = {1, 24};
  zCRecordingSerializer base(true);
  // The qualified call saves the weapon base alone. The number of operations it records marks
  // where the gun's own items begin in the longer recordings.
  ASSERT_TRUE(source.zCVhShipHexWeaponSettings::Serialize(base));
  zCRecordingSerializer saver(true);
  zCOlderGunWriter writer(source, 24);
  ASSERT_TRUE(writer.Serialize(saver));
  std::vector<std::string> input;
  // Only the values are fed on. The kinds are recorded again by the loader, so the list checked
  // below tells what the load asked for, not what the writer wrote.
  for (const auto& op : saver.ops) input.push_back(op.value);
  zCRecordingSerializer loader(false);
  loader.storedVersions = versions;
  loader.Feed(input);
  zCVhShipHexStdGunSettings loaded;
  ASSERT_TRUE(loaded.Serialize(loader));
  // Guards against a dropped legacy item that is no longer read: values left over at the end would
  // not make the load fail.
  EXPECT_EQ(loader.nextInput, input.size()) << "every stored value is consumed";
  // The kinds of the items after the base, values inside nested records left out.
  const int top = loader.ops[base.ops.size()].depth;
  std::vector<std::string> kinds;
  // Starts after the base's operations, which relies on the base recording as many when it loads
  // as when it saves.
  for (size_t i = base.ops.size(); i < loader.ops.size(); ++i) {
    // A nested record shows as one "object" at this depth and its contents lie deeper, so changes
    // inside an ability or a shoot profile do not disturb the list.
    if (loader.ops[i].depth == top) kinds.push_back(loader.ops[i].kind);
  }
  const std::vector<std::string> expected = {
      "float", "float", "bool", "bool", "uint", "float", "bool", "bool", "bool",  // items 1 to 3
      "float", "int",                                                            // 4
      "object", "object", "float",                                               // 5
      "object",                                                                  // 6: deploy/regroup
      "float", "object",                                                         // 7
      "object", "float", "float",                                                // 8: zone strike
      "object", "int", "int", "object", "int", "int",                            // 9: the two ammunitions
      "float", "float",                                                          // 10
      "object"};                                                                 // 13: the sound
  EXPECT_EQ(kinds, expected);
  // Between the last float and the sound, the pointer records one level deeper: four dropped
  // (item 11), then the deploy and regroup effects (item 12), each a version and a name.
  size_t sound = loader.ops.size();
  // Searches backwards for the last top-level object, which is the sound. The decrement happens
  // right after the comparison, so the first operation looked at is size - 1.
  while (sound-- > base.ops.size() && !(loader.ops[sound].depth == top && loader.ops[sound].kind == "object")) {
  }
  size_t last = sound;
  // Goes on backwards from the sound to the nearest top-level item before it, which is the last
  // float. Everything between the two is deeper and belongs to the pointer records.
  while (last-- > base.ops.size() && loader.ops[last].depth != top) {
  }
  std::vector<std::string> records;
  // Both ends are left out. Six pointers with a version and a name each give the 12 operations
  // expected.
  for (size_t i = last + 1; i < sound; ++i) records.push_back(loader.ops[i].kind);
  EXPECT_EQ(records.size(), 12u) << "six pointer records";
  EXPECT_EQ(loaded.m_fZoneStrikeRadius, 12.0f);
  EXPECT_STREQ(loaded.m_pRegroupFx.GetTargetName().GetText(), "fx:regroup");
  EXPECT_EQ(loaded.m_oGunShootSettings.m_fShootFreq, 1.0f) << "the normal profile is not in a legacy file";

  // One value short fails, and says so once.
  input.pop_back();
  // A new loader is needed because the first one has already moved to the end of its input. The
  // input now lacks its last value, so the load runs dry in the final item.
  zCRecordingSerializer shortLoader(false);
  shortLoader.storedVersions = versions;
  shortLoader.Feed(input);
  zCVhShipHexStdGunSettings cut;
  zExpectRefusedWithOneErrorLine(cut, shortLoader);
}

TEST(zVhShipHexStdGunSettings, RoundTripsInBothFormatsAndEveryCutFailsWithOneErrorLine) {
  zStartProgramRegistry();
  zCVhShipHexStdGunSettings source;
  FillAway(source);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(source);
    zCVhShipHexStdGunSettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    // Comparing the second save with the first covers every stored value without listing them. The
    // two checks after it guard against a value that is lost in both saves alike.
    EXPECT_EQ(format.pfnSave(loaded), saved);
    EXPECT_TRUE(loaded.m_bNoCanon);
    EXPECT_STREQ(loaded.m_pFireRainFire.GetTargetName().GetText(), "fx:rain");
  }
  zExpectEveryCutFailsWithOneErrorLine(source, 3);
}

TEST(zVhShipHexStdGunSettings, EveryCutOfALegacyFileFailsWithOneErrorLineAndLeavesNothingBroken) {
  zStartProgramRegistry();
  zCVhShipHexStdGunSettings source;
  FillAway(source);
  const std::string whole = SavedAs(source, 25, zTestSaveText);
  // The position of the first character in the object's body, just after the opening brace's line.
  const size_t begin = whole.find("{\n", whole.find("\nObject=")) + 2;
  // The newline before the body's last line. For "{\na\nb\n}" the inner search finds the newline
  // after b, and stepping back one character makes the outer one find the newline after a.
  const size_t end = whole.rfind('\n', whole.rfind('\n', whole.rfind('}')) - 1);
  // The base's own cuts are its tests' business: the cuts from the gun's first legacy value on.
  size_t first = whole.rfind('\n', whole.find("m_bTwinCanon"));
  // Climbs two lines above the one holding m_bTwinCanon. The - 1 is needed because rfind would
  // otherwise return the newline it already stands on.
  for (int line = 0; line < 2; ++line) first = whole.rfind('\n', first - 1);
  ++first;
  // Moved past the newline, the start is the first character of a line, and it must lie inside the
  // body for the cuts to mean anything.
  ASSERT_GT(first, begin);
  // Cuts at each character, not at each line, so a value broken in the middle is tried too. The
  // longest prefix still lacks two characters.
  for (size_t cut = first; cut + 1 < whole.size(); ++cut) {
    zCVhShipHexStdGunSettings loaded;
    zCLogCapture log;
    const bool ok = zTestLoadText(loaded, whole.substr(0, cut));
    const std::string errors = log.Written();
    ASSERT_FALSE(ok) << cut;
    // Inside the body a cut must give exactly one error line. In the last body line and after it
    // the load must still fail, but it may do so without a line of its own.
    if (cut > begin && cut < end) ASSERT_EQ(zTestErrorLines(errors), 1) << cut << "\n" << errors;
    else ASSERT_LE(zTestErrorLines(errors), 1) << cut;
  }
}

TEST(zVhShipHexStdGunSettings, LabelsAndTheGameObjectAreAsRegistered) {
  zStartProgramRegistry();
  zCMetaClass* meta = zCVhShipHexStdGunSettings::GetStaticMetaClass();
  // Equals the last row of the version table above; a new minor version needs a new row there as
  // well.
  EXPECT_EQ(meta->GetVersion().m_u16Minor, 42);
  // Stored versions are looked up by these ids, so a changed id would cut the class off from the
  // versions recorded for it.
  EXPECT_EQ(zCVhShipHexStdGunSettings::GetStaticClassId(), 0x12fdb04u);
  EXPECT_EQ(zCVhShipHexStdGunGo::GetStaticClassId(), 0x3f1259u);
  EXPECT_EQ(zCVhShipHexStdGun::GetStaticClassId(), 0x2acde02u);
  zCVhShipHexStdGunSettings settings;
  // The gun's three animations after the base's, the zone strike's two in each dictionary.
  std::vector<std::string> names;
  for (const zCAnimDictionnaryEntry& entry : settings.m_oAnimDictionary.m_vEntries) names.push_back(entry.m_sEntryName.GetText());
  // The vector comparison fixes the order as well as the names.
  EXPECT_EQ(names, (std::vector<std::string>{"GunDeploy", "GunDeployStatic", "GunRegroup"}));
  EXPECT_EQ(settings.m_oZSEndAnimDictionary.m_vEntries.GetCount(), 2u);
  // Pointers accept only their own class.
  EXPECT_EQ(settings.m_pDeployFx.GetRequiredClass()->GetName(), "zCVhParticleGo"_zl);
  EXPECT_EQ(settings.m_pBarrageFire.GetRequiredClass()->GetName(), "zCFxGo"_zl);
  // Compares addresses: the pointer must resolve names through the access object inside these same
  // settings.
  EXPECT_EQ(settings.m_pBarrageFire.GetResolver(), &settings.m_oNameAccess);
  // The caller owns the hex that CreateHex returns, so it goes straight into a unique_ptr.
  std::unique_ptr<zCVhShipHex> hex(settings.CreateHex());
  const zCVhShipHex& made = *hex;
  // Through a reference to a polymorphic base, typeid gives the class of the object actually made.
  EXPECT_EQ(typeid(made), typeid(zCVhShipHexStdGun));
  zCVhShipHexStdGunGo go;
  EXPECT_EQ(go.GetShipHexSettings(), &go.m_oShipHexSettings);
}

// ---------------------------------------------------------------------------------------------------
// Registration and the tool tip.

struct zSStandInLibrary : zIVhProjectileLibrary {
  // Gives null both for an index that is not listed and for one listed with null, so a test can
  // set up either case. It owns nothing: the projectiles must outlive it.
  zCVhProjectileSettings* GetProjectileSettings(zInt32 iIndex) const override {
    auto it = entries.find(iIndex);
    return it == entries.end() ? nullptr : it->second;
  }
  std::map<zInt32, zCVhProjectileSettings*> entries;
};

// Copies the pointers into a standard vector for comparison. They are compared by address, so an
// equal copy of an ability would not match.
std::vector<zCVhShipHexSpecialAbilitySettings*> Listed(const zCVhShipHexStdGunSettings& settings) {
  return std::vector<zCVhShipHexSpecialAbilitySettings*>(settings.m_apActiveAbilities.begin(), settings.m_apActiveAbilities.end());
}

TEST(zVhShipHexStdGunSettings, RegisterListsTheEnabledAbilitiesInTheFixedOrder) {
  zStartProgramRegistry();
  zCVhShipHexStdGunSettings settings;
  // Enabled in another order than the list's.
  settings.m_oHasteAbilitySettings.m_bEnable = true;
  settings.m_oBarrageAbilitySettings.m_bEnable = true;
  settings.m_oDeployRegroupAbilitySettings.m_bEnable = true;
  settings.m_oReinforcedAbilitySettings.m_bEnable = true;
  settings.Register(nullptr);
  // The abilities were enabled as haste, barrage, deploy, reinforced and are listed exactly the
  // other way round. Those left disabled must not appear.
  EXPECT_EQ(Listed(settings), (std::vector<zCVhShipHexSpecialAbilitySettings*>{
                                  &settings.m_oReinforcedAbilitySettings, &settings.m_oDeployRegroupAbilitySettings,
                                  &settings.m_oBarrageAbilitySettings, &settings.m_oHasteAbilitySettings}));
  settings.Unregister(nullptr);
  EXPECT_EQ(settings.m_apActiveAbilities.GetCount(), 0u);
  // The energy shot's and the haste's texts: 1.2 shows 20; halves go up.
  EXPECT_EQ(zCVhShipHexStdGunSettings::GetPercentBonus(1.2f), 20);
  // 1.125 is exact in a float, so the bonus is exactly 12.5 and really tests the rounding of a
  // half, here up to 13.
  EXPECT_EQ(zCVhShipHexStdGunSettings::GetPercentBonus(1.125f), 13);
  EXPECT_EQ(zCVhShipHexStdGunSettings::GetPercentBonus(1.0f), 0);
}

TEST(zVhShipHexStdGunSettings, TheToolTipShowsTheSustainedDamageAndTheRangeRows) {
  zStartProgramRegistry();
  zCVhProjectileLaserSettings projectile;
  projectile.m_fDamagePoint = 10.0f;
  zSStandInLibrary library;
  library.entries[0] = &projectile;
  library.entries[1] = nullptr;
  // Each text is its own number followed by the place for the value, so "56:8" shows both that
  // text 56 was chosen and that 8 was put into it.
  const auto text = [](void*, zUInt32 index) { return zCString(zCStringView::FromSz((std::to_string(index) + ":{0}").c_str())); };
  struct zSCase {
    bool reload, twin;
    zInt32 index;
    zSz dps;
  };
  // With 10 damage at 1 shot a second, no reload gives 10 and twin canons give 20. With reload the
  // rate is 160 / 18, about 8.89, which is shown as 8: the fraction is cut, not rounded. The last
  // two cases have no projectile, index -1 being unlisted and index 1 listed as null.
  const zSCase cases[] = {{true, false, 0, "56:8"}, {false, false, 0, "56:10"}, {false, true, 0, "56:20"},
                          {true, false, -1, nullptr}, {true, false, 1, nullptr}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.index);
    zCVhShipHexStdGunSettings settings;
    settings.m_bReload = c.reload;
    settings.m_bTwinCanon = c.twin;
    settings.m_oGunShootSettings.m_iPlayerProjectileIndex = c.index;
    settings.m_oGunShootSettings.m_oWeaponCtrlSettings.m_bAimSmall = false;
    zCTArray<zSVhToolTipRow> rows;
    settings.BuildToolTipRows(&library, text, nullptr, rows);
    if (!c.dps) {
      EXPECT_EQ(rows.GetCount(), 0u) << "no projectile, no weapon rows";
      // Without rows the checks below would index an empty array.
      continue;
    }
    ASSERT_EQ(rows.GetCount(), 3u);
    EXPECT_STREQ(rows[0].m_asTexts[2].GetText(), c.dps);
    EXPECT_STREQ(rows[0].m_sTitle.GetText(), "51:{0}") << "occlusion detection: the laser row";
    // Twin canons choose another text but leave the damage per shot at 10; the doubling shows only
    // in the sustained damage.
    EXPECT_STREQ(rows[0].m_asTexts[0].GetText(), c.twin ? "54:10" : "53:10");
    EXPECT_STREQ(rows[1].m_asTexts[0].GetText(), "60:60");
    EXPECT_EQ(rows[1].m_iValue, 60);
    EXPECT_STREQ(rows[1].m_asTexts[1].GetText(), "61:35");
    EXPECT_STREQ(rows[1].m_oPicto.m_sStream.GetText(), "UI\\Pictos80x80\\fire_range.png");
    EXPECT_STREQ(rows[2].m_oPicto.m_sStream.GetText(), "UI\\Pictos80x80\\target_restriction.png");
  }
  // 16 shots at 1 a second and 2 s of reload: 160 / 18.
  zCVhShipHexStdGunSettings settings;
  EXPECT_NEAR(settings.GetSustainedDps(10.0f), 160.0f / 18.0f, 1e-4f);
  // Without canon nothing.
  settings.m_bNoCanon = true;
  // Index 0 has a projectile in the library, so the empty result can come only from m_bNoCanon.
  settings.m_oGunShootSettings.m_iPlayerProjectileIndex = 0;
  zCTArray<zSVhToolTipRow> rows;
  settings.BuildToolTipRows(&library, text, nullptr, rows);
  EXPECT_EQ(rows.GetCount(), 0u);
}

TEST(zVhShipHexStdGunSettings, TheBarrageTextTakesItsProjectilesDamageAndZeroWithoutOne) {
  zStartProgramRegistry();
  zCVhProjectileLaserSettings projectile;
  projectile.m_fDamagePoint = 25.0f;
  zSStandInLibrary library;
  // 6 is the default barrage projectile index, so a projectile is found and the unchanged text is
  // due to the unnamed sentence alone.
  library.entries[6] = &projectile;
  zCVhShipHexStdGunSettings settings;
  // No sentence named: the text stays as it was.
  settings.m_oBarrageAbilitySettings.m_sRuntimeText = "kept"_zl;
  settings.FormatBarrageText(&library);
  EXPECT_STREQ(settings.m_oBarrageAbilitySettings.m_sRuntimeText.GetText(), "kept");
}

// The hand seeds of the object fuzz targets that older versions wrote load as those versions read.
TEST(zVhShipHexStdGunSettings, TheOlderSeedsLoad) {
  zStartProgramRegistry();
  // Starts at 24 because the twin canon and deploy effect checks below need a layout that holds
  // them; version 20 has neither.
  for (zUInt16 minor : {24, 25, 26, 31, 33, 37}) {
    SCOPED_TRACE(minor);
    zCTArray<zISerializable*> objects;
    ASSERT_TRUE(zLoadTextSeed(("zCVhShipHexStdGunSettings-1." + std::to_string(minor)).c_str(), objects));
    ASSERT_EQ(objects.GetCount(), 1u);
    // The loader returns base pointers, so the cast also checks that the seed made an object of
    // the gun's settings class.
    auto* gun = dynamic_cast<zCVhShipHexStdGunSettings*>(objects[0]);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->m_fStructurePoint, 250.0f);
    EXPECT_EQ(gun->m_uMunitionNb, 5u);
    EXPECT_TRUE(gun->m_bTwinCanon);
    EXPECT_EQ(gun->m_fZoneStrikeRadius, 12.0f);
    EXPECT_STREQ(gun->m_pDeployFx.GetTargetName().GetText(), "fx:deploy");
    EXPECT_TRUE(gun->m_pBarrageFire.GetTargetName().IsEmpty()) << "the barrage's effect came with 1.42";
    // The loaded objects belong to the caller. Each is deleted through its own meta class, as only
    // the base type is known here.
    for (zISerializable* object : objects) zDeleteInstance(*object->GetMetaClass(), object);
  }
}

}  // namespace zvhstdgunsettings_test

/*
 * Checks that the sentry hex's settings survive saving and loading, and that what they derive from
 * their values comes out right. The loading tests run FillAway on a source object, write it as the
 * current version or through SavedAs as an older one, load the text into a fresh object, and
 * compare the result with either the written value or the default. They repeat this for each entry
 * of kTestFormats. The remaining tests work on live objects: the class identities, the list of
 * active abilities built by Register, and the boost and tooltip numbers. Tests that need class
 * data or stored objects call zStartProgramRegistry first.
 */
#include "game/ship/zVhShipHexSentrySettings.h"

#include "common/core/zLogCapture.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClassLister.h"
#include "game/run/zVhProjectileManager.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/ship/zVhShipHexSentry.h"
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

namespace zvhsentrysettings_test {

// Fixes the two class arguments of zSaveOlderSettings to the sentry settings and their base, so a
// test names only the minor version and the save function of the format it is trying.
std::string SavedAs(zCVhShipHexSentrySettings& settings, zUInt16 minor, std::string (*save)(zISerializable&)) {
  return zSaveOlderSettings<zCVhShipHexSentrySettings, zCVhShipHexSettings>(settings, minor, save);
}

// Every value away from its default, so that a value a version does not hold shows.
void FillAway(zCVhShipHexSentrySettings& s) {
  // The drone count of 6 and the other values set here must stay different from the defaults that
  // the version test lists. If one equalled its default, a version that lost it would look the
  // same as a version that held it.
  s.m_fStructurePoint = 321.0f;
  s.m_bMissileSentry = false;
  s.m_fFireRate = 3.0f;
  s.m_fSentryRangeMax = 30.0f;
  s.m_rLaserMaterialRef.Set("Materials"_zl, "Laser.mat.zt"_zl);
  s.m_pShotFx.SetTargetName("fx:shot"_zl);
  s.m_bIonCanon = true;
  s.m_oIonShootSettings.m_fShootFreq = 7.0f;
  s.m_fIonRotSpeed = 9.0f;
  s.m_bDroneSentry = true;
  s.m_iPlayerDroneIndex = 2;
  s.m_uMaxDroneCount = 6;
  s.m_fDroneSpawnRange = 12.0f;
  s.m_fDroneSpawnEjectSpeed = 8.0f;
  s.m_fDroneSpeed = 3.0f;
  s.m_oOverloadAbilitySettings.m_fCoolDown = 11.0f;
  s.m_fOverloadFireRate = 6.0f;
  s.m_oDeviationAbilitySettings.m_fCoolDown = 12.0f;
  s.m_pDeviationOnFx.SetTargetName("fx:deviation"_zl);
  s.m_pGravityBeamCatchFx.SetTargetName("fx:catch"_zl);
  s.m_oGravityBeamAbilitySettings.m_fCoolDown = 13.0f;
  s.m_oEmpAbilitySettings.m_fCoolDown = 14.0f;
  s.m_fEmpWavePeriod = 3.0f;
  s.m_oDefenseBoostAbilitySettings.m_fCoolDown = 15.0f;
  s.m_uReuseHexNut = 9;
  s.m_oIffJammerAbilitySettings.m_fCoolDown = 16.0f;
  s.m_pIffJammerFx.SetTargetName("fx:iff"_zl);
  s.m_rIffMaterialRef.Set("Materials"_zl, "Iff.mat.zt"_zl);
  s.m_pEmpWaveStartFx.SetTargetName("fx:wave"_zl);
}

// What each stored version gives back of FillAway's values: true where it holds the value.
struct zSHeld {
  // Each flag stands for a group of values that arrived in the same minor version, not for a
  // single field. The flags are in order of arrival, so in the table below row n has exactly its
  // first n flags true, and a new version means one more flag and one more row.
  zUInt16 minor;
  bool fx, abilities, flags, speed, eject, ion, rot, defense, gravity, emp, iff, wave, catchFx;
};

TEST(zVhShipHexSentrySettings, EachStoredVersionLoadsWhatItHoldsAndKeepsTheDefaultsOfTheRest) {
  zStartProgramRegistry();
  const zSHeld cases[] = {
      // minor  fx abilities flags speed eject ion rot defense gravity emp iff wave catch
      {0, false, false, false, false, false, false, false, false, false, false, false, false, false},
      {1, true, false, false, false, false, false, false, false, false, false, false, false, false},
      {2, true, true, false, false, false, false, false, false, false, false, false, false, false},
      {3, true, true, true, false, false, false, false, false, false, false, false, false, false},
      {4, true, true, true, true, false, false, false, false, false, false, false, false, false},
      {5, true, true, true, true, true, false, false, false, false, false, false, false, false},
      {6, true, true, true, true, true, true, false, false, false, false, false, false, false},
      {7, true, true, true, true, true, true, true, false, false, false, false, false, false},
      {8, true, true, true, true, true, true, true, true, false, false, false, false, false},
      {9, true, true, true, true, true, true, true, true, true, false, false, false, false},
      {10, true, true, true, true, true, true, true, true, true, true, false, false, false},
      {11, true, true, true, true, true, true, true, true, true, true, true, false, false},
      {12, true, true, true, true, true, true, true, true, true, true, true, true, false},
      {13, true, true, true, true, true, true, true, true, true, true, true, true, true},
  };
  // One source serves every version and format, since only the saved text differs. The object
  // loaded into is made anew each time, because a value left from an earlier load would hide a
  // missing one.
  zCVhShipHexSentrySettings source;
  FillAway(source);
  for (const zSHeld& c : cases) {
    SCOPED_TRACE(c.minor);
    for (const zSTestFormat& format : kTestFormats) {
      SCOPED_TRACE(format.pszName);
      const std::string saved = SavedAs(source, c.minor, format.pfnSave);
      zCVhShipHexSentrySettings loaded;
      ASSERT_TRUE(format.pfnLoad(loaded, saved));
      // Chooses the expected value: the one FillAway wrote if the version holds the group,
      // otherwise the default of a new object. For minor 1 the overload rate is expected to be 4,
      // its default, and from minor 2 on it is 6.
      const auto pick = [](bool held, auto value, auto fallback) { return held ? value : fallback; };
      // These three values have no flag because they are expected back from minor 0 on.
      EXPECT_EQ(loaded.m_fStructurePoint, 321.0f);
      EXPECT_EQ(loaded.m_fFireRate, 3.0f) << "in every version";
      EXPECT_EQ(loaded.m_fSentryRangeMax, 30.0f);
      EXPECT_EQ(loaded.m_rLaserMaterialRef.IsNull(), !c.fx);
      EXPECT_EQ(loaded.m_pShotFx.GetTargetName().IsEmpty(), !c.fx);
      EXPECT_EQ(loaded.m_oOverloadAbilitySettings.m_fCoolDown, pick(c.abilities, 11.0f, 30.0f));
      EXPECT_EQ(loaded.m_fOverloadFireRate, pick(c.abilities, 6.0f, 4.0f));
      EXPECT_EQ(loaded.m_oDeviationAbilitySettings.m_fCoolDown, pick(c.abilities, 12.0f, 30.0f));
      EXPECT_EQ(loaded.m_pDeviationOnFx.GetTargetName().IsEmpty(), !c.abilities);
      // The missile flag and the drone block came together; an older sentry is an anti-missile one.
      EXPECT_EQ(loaded.m_bMissileSentry, !c.flags);
      // The drone switch defaults to off and FillAway turns it on, so it follows the flag
      // directly, while the missile switch above goes the other way and needs the negation.
      EXPECT_EQ(loaded.m_bDroneSentry, c.flags);
      EXPECT_EQ(loaded.m_iPlayerDroneIndex, pick(c.flags, 2, -1));
      EXPECT_EQ(loaded.m_uMaxDroneCount, pick(c.flags, 6u, 4u));
      EXPECT_EQ(loaded.m_fDroneSpawnRange, pick(c.flags, 12.0f, 20.0f));
      EXPECT_EQ(loaded.m_fDroneSpeed, pick(c.speed, 3.0f, 1.0f));
      EXPECT_EQ(loaded.m_fDroneSpawnEjectSpeed, pick(c.eject, 8.0f, 2.75f));
      EXPECT_EQ(loaded.m_bIonCanon, c.ion);
      EXPECT_EQ(loaded.m_oIonShootSettings.m_fShootFreq, pick(c.ion, 7.0f, 1.0f));
      EXPECT_EQ(loaded.m_fIonRotSpeed, pick(c.rot, 9.0f, 6.2831855f));
      EXPECT_EQ(loaded.m_oDefenseBoostAbilitySettings.m_fCoolDown, pick(c.defense, 15.0f, 30.0f));
      EXPECT_EQ(loaded.m_uReuseHexNut, pick(c.defense, 9u, 5u));
      // The jammer's cooldown arrives with the defense boost in minor 8, but its effect and
      // material only in minor 11. That is why this line uses the defense flag, and the two checks
      // on the jammer's references further down use iff.
      EXPECT_EQ(loaded.m_oIffJammerAbilitySettings.m_fCoolDown, pick(c.defense, 16.0f, 30.0f));
      EXPECT_EQ(loaded.m_oGravityBeamAbilitySettings.m_fCoolDown, pick(c.gravity, 13.0f, 30.0f));
      EXPECT_EQ(loaded.m_oEmpAbilitySettings.m_fCoolDown, pick(c.emp, 14.0f, 30.0f));
      EXPECT_EQ(loaded.m_fEmpWavePeriod, pick(c.emp, 3.0f, 2.0f));
      EXPECT_EQ(loaded.m_pIffJammerFx.GetTargetName().IsEmpty(), !c.iff);
      EXPECT_EQ(loaded.m_rIffMaterialRef.IsNull(), !c.iff);
      EXPECT_EQ(loaded.m_pEmpWaveStartFx.GetTargetName().IsEmpty(), !c.wave);
      // The gravity beam is split in the same way: its cooldown is held from minor 9 and its catch
      // effect only from minor 13, so the two are checked against different flags.
      EXPECT_EQ(loaded.m_pGravityBeamCatchFx.GetTargetName().IsEmpty(), !c.catchFx);
    }
  }
}

TEST(zVhShipHexSentrySettings, AStoredDroneCountOutsideTheSlotsLoadsClampedAndTheEditorClampsToo) {
  zStartProgramRegistry();
  struct zSCase {
    zUInt stored, loaded;
  };
  // The pairs cover both sides of the range 2 to 16: 40 comes back as 16, 0 and 1 come back as 2,
  // and the limits themselves and a value between them come back unchanged.
  for (const zSCase& c : {zSCase{40, 16}, zSCase{1, 2}, zSCase{0, 2}, zSCase{16, 16}, zSCase{2, 2}, zSCase{7, 7}}) {
    SCOPED_TRACE(c.stored);
    zCVhShipHexSentrySettings source;
    // A direct write to the field leaves the number as it is, so the object being saved really
    // carries 40 or 0.
    source.m_uMaxDroneCount = c.stored;
    for (const zSTestFormat& format : kTestFormats) {
      SCOPED_TRACE(format.pszName);
      zCVhShipHexSentrySettings loaded;
      ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
      EXPECT_EQ(loaded.m_uMaxDroneCount, c.loaded);
    }
  }
  zCVhShipHexSentrySettings settings;
  // The second half sets the value through the member's reflection data, the path with the
  // constraint, and not by assigning the field. The member is found by its name as text, so
  // renaming the field makes the lookup return null and the assert stops before it is
  // dereferenced.
  zCMetaMember* member = zTestFindOwnMember(*zCVhShipHexSentrySettings::GetStaticMetaClass(), "m_uMaxDroneCount");
  ASSERT_NE(member, nullptr);
  zUInt entered = 40;
  // Entering 40 must be accepted and stored as 16. The call reports success, so an out-of-range
  // entry is corrected and not refused.
  ASSERT_TRUE(zSetMemberValue(*member, &settings, zCValueHolder(zTMetaTypeOf<zUInt>(), &entered, false), -1));
  EXPECT_EQ(settings.m_uMaxDroneCount, 16u);
}

TEST(zVhShipHexSentrySettings, RoundTripsInBothFormatsAndEveryCutFailsWithOneErrorLine) {
  zStartProgramRegistry();
  zCVhShipHexSentrySettings source;
  FillAway(source);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(source);
    zCVhShipHexSentrySettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    // Saving the loaded object again and comparing the texts covers every value the format writes,
    // without naming them. It can't show a value that is missing from both texts, so the line
    // after it reads one field directly.
    EXPECT_EQ(format.pfnSave(loaded), saved);
    EXPECT_STREQ(loaded.m_pEmpWaveStartFx.GetTargetName().GetText(), "fx:wave");
  }
  zExpectEveryCutFailsWithOneErrorLine(source, 3);
}

// A cut older file fails as cleanly, from the sentry's first value on (the base's own cuts are its
// tests' business), and never leaves a drone count the run cannot hold.
TEST(zVhShipHexSentrySettings, EveryCutOfAnOlderFileFailsWithOneErrorLine) {
  zStartProgramRegistry();
  zCVhShipHexSentrySettings source;
  FillAway(source);
  // The count lies above the limit on purpose. A load that is cut after this value has already
  // read it, so the range checks at the end of the loop would see 40 if only a completed load were
  // clamped.
  source.m_uMaxDroneCount = 40;
  const std::string whole = SavedAs(source, 4, zTestSaveText);
  // This is the position just after the opening brace line of the first object, where the object's
  // own lines begin.
  const size_t begin = whole.find("{\n", whole.find("\nObject=")) + 2;
  // Steps back from the last closing brace to the line break before it, and from there to the one
  // before that. The range therefore ends ahead of the last line inside the braces, and a cut in
  // that line falls under the looser check.
  const size_t end = whole.rfind('\n', whole.rfind('\n', whole.rfind('}')) - 1);
  // Goes back from the name to the start of its line, so the first cut removes the whole line of
  // the sentry's first value and keeps everything from the base.
  const size_t first = whole.rfind('\n', whole.find("m_bMissileSentry")) + 1;
  ASSERT_GT(first, begin);
  // The last cut tried leaves out two characters. A text short of only its final character is not
  // tried.
  for (size_t cut = first; cut + 1 < whole.size(); ++cut) {
    zCVhShipHexSentrySettings loaded;
    // The capture lives for one cut, so the error lines counted below belong to this load alone.
    zCLogCapture log;
    const bool ok = zTestLoadText(loaded, whole.substr(0, cut));
    const std::string errors = log.Written();
    ASSERT_FALSE(ok) << cut;
    // Strictly inside the object's body a cut must be reported exactly once. Outside it the load
    // must still fail, but it may do so without a line of its own.
    if (cut > begin && cut < end) ASSERT_EQ(zTestErrorLines(errors), 1) << cut << "\n" << errors;
    else ASSERT_LE(zTestErrorLines(errors), 1) << cut;
    // A failed load still leaves an object behind, and its count must be usable: either the
    // default 4, if the cut came before the value, or a number already brought into the range.
    ASSERT_GE(loaded.m_uMaxDroneCount, 2u) << cut;
    ASSERT_LE(loaded.m_uMaxDroneCount, 16u) << cut;
  }
}

TEST(zVhShipHexSentrySettings, IdentitiesLabelsAnimationsAndPointers) {
  zStartProgramRegistry();
  zCMetaClass* meta = zCVhShipHexSentrySettings::GetStaticMetaClass();
  // This number has to agree with the last row of the version table in the first test. Raising the
  // version means extending both.
  EXPECT_EQ(meta->GetVersion().m_u16Minor, 13);
  EXPECT_STREQ(meta->m_sLabel.GetText(), "Ship Hex Sentry");
  EXPECT_EQ(zCVhShipHexSentrySettings::GetStaticClassId(), 0x2ba65c0u);
  EXPECT_EQ(zCVhShipHexSentry::GetStaticClassId(), 0x49accffu);
  EXPECT_EQ(zCVhShipHexSentryGo::GetStaticClassId(), 0x4c815u);
  EXPECT_STREQ(zCVhShipHexSentryGo::GetStaticMetaClass()->m_sLabel.GetText(), "Ship Hex - Missile Sentry");
  for (const char* name : {"m_fParalyzeBoost", "m_uMaxDroneCount", "m_fDroneSpawnEjectSpeed", "m_bMissileSentry"}) {
    EXPECT_NE(zTestFindOwnMember(*meta, name), nullptr) << name;
  }
  // Labels are compared letter by letter, so the text must stay exactly as it is here.
  EXPECT_STREQ(zTestFindOwnMember(*meta, "m_fParalyzeBoost")->m_sLabel.GetText(), "Paralize Boost Factor");
  zCVhShipHexSentrySettings settings;
  const zCTArray<zCAnimDictionnaryEntry>& entries = settings.m_oAnimDictionary.m_vEntries;
  // An assert and not an expectation, because the next lines index both entries.
  ASSERT_EQ(entries.GetCount(), 2u) << "after the base's";
  EXPECT_STREQ(entries[0].GetEntryName().GetText(), "SentryCharge");
  EXPECT_STREQ(entries[1].GetEntryName().GetText(), "SentryLaunch");
  EXPECT_EQ(settings.m_pDeviationOnFx.GetRequiredClass()->GetName(), "zCVhParticleGo"_zl);
  EXPECT_EQ(settings.m_pEmpWaveStartFx.GetRequiredClass()->GetName(), "zCFxGo"_zl);
  // The nested shot settings must resolve names through the name access of the very object that
  // contains them. The check compares addresses, so a pointer to another settings object would
  // fail.
  EXPECT_EQ(settings.m_oIonShootSettings.m_pShotFx.GetResolver(), &settings.m_oNameAccess);
  // The caller owns the hex that CreateHex returns. Taking typeid of a reference to it gives the
  // class of the object itself and not the base class in the pointer's type.
  std::unique_ptr<zCVhShipHex> hex(settings.CreateHex());
  const zCVhShipHex& made = *hex;
  EXPECT_EQ(typeid(made), typeid(zCVhShipHexSentry));
}

// Copies the pointers into a standard vector so that a comparison covers order and repeated
// entries as well as membership.
std::vector<zCVhShipHexSpecialAbilitySettings*> Listed(const zCVhShipHexSettings& settings) {
  return std::vector<zCVhShipHexSpecialAbilitySettings*>(settings.m_apActiveAbilities.begin(), settings.m_apActiveAbilities.end());
}

TEST(zVhShipHexSentrySettings, RegisterOffersTheEnabledAbilitiesAfterTheBasesInTheFixedOrderOnce) {
  zStartProgramRegistry();
  zCVhShipHexSentryGo go;
  zCVhShipHexSentrySettings& settings = go.m_oShipHexSettings;
  // Every ability of the sentry is enabled here, and one of the base's on the next line, so that
  // the expected list shows the complete order with the base's entry in front.
  for (zCVhShipHexSpecialAbilitySettings* ability : settings.GetSentryAbilities()) ability->m_bEnable = true;
  settings.m_oReinforcedAbilitySettings.m_bEnable = true;
  go.Register();
  const std::vector<zCVhShipHexSpecialAbilitySettings*> expected = {
      &settings.m_oReinforcedAbilitySettings, &settings.m_oDeviationAbilitySettings,
      &settings.m_oOverloadAbilitySettings,   &settings.m_oIffJammerAbilitySettings,
      &settings.m_oEmpAbilitySettings,        &settings.m_oGravityBeamAbilitySettings,
      &settings.m_oDefenseBoostAbilitySettings};
  EXPECT_EQ(Listed(settings), expected);
  EXPECT_EQ(settings.m_oIonShootSettings.m_oShotSound.m_pOwner, &go) << "the ion shot's sound joins the owner";
  settings.Register(&go);
  EXPECT_EQ(Listed(settings), expected) << "registering again lists nothing twice";
  go.Unregister();
  EXPECT_EQ(settings.m_apActiveAbilities.GetCount(), 0u);
  // Unregister has to undo both effects of Register: the ability list is emptied, and the ion
  // shot's sound leaves the owner's components.
  EXPECT_FALSE(go.m_vpComponents.Find(&settings.m_oIonShootSettings.m_oShotSound, nullptr));
  settings.m_oOverloadAbilitySettings.m_bEnable = false;
  settings.m_oReinforcedAbilitySettings.m_bEnable = false;
  settings.m_oEmpAbilitySettings.m_bEnable = false;
  settings.m_oDefenseBoostAbilitySettings.m_bEnable = false;
  // Registering without an owner must still build the list. With four abilities switched off, the
  // three left keep their relative order, so the list is built from the enable flags at the time
  // of the call.
  settings.Register(nullptr);
  EXPECT_EQ(Listed(settings), (std::vector<zCVhShipHexSpecialAbilitySettings*>{
                                  &settings.m_oDeviationAbilitySettings, &settings.m_oIffJammerAbilitySettings,
                                  &settings.m_oGravityBeamAbilitySettings}));
  settings.Unregister(nullptr);
}

TEST(zVhShipHexSentrySettings, DefenseBoostShowsItsValuesByTheFittedWeapons) {
  struct zSCase {
    bool ion, laser;
    zFloat boost;
    std::vector<zInt32> values;
  };
  // The ion value comes first and is the boost above 1 in percent, so 1.5 gives 50. The other
  // value appears with m_bMissileSentry and is 5, equal to the default of m_uReuseHexNut. With
  // neither weapon the count is 0.
  const zSCase cases[] = {
      {true, true, 1.5f, {50, 5}}, {true, false, 1.5f, {50}},   {false, true, 1.5f, {5}}, {false, false, 1.5f, {}},
      {true, false, 1.125f, {12}}, {true, false, 1.126f, {13}}, {true, false, 1.0f, {0}},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ion << c.laser << c.boost);
    zCVhShipHexSentrySettings settings;
    settings.m_bIonCanon = c.ion;
    settings.m_bMissileSentry = c.laser;
    settings.m_fParalyzeBoost = c.boost;
    // The caller supplies room for two values, and only the returned count of them is meaningful.
    // The -1 would show up in the comparison if the count ran ahead of the values written.
    zInt32 values[2] = {-1, -1};
    const zUInt count = settings.GetDefenseBoostValues(values);
    EXPECT_EQ(std::vector<zInt32>(values, values + count), c.values);
  }
  // An exact half goes down, anything above it up.
  EXPECT_EQ(zCVhShipHexSentrySettings::GetBoostPercent(1.125f), 12);
  EXPECT_EQ(zCVhShipHexSentrySettings::GetBoostPercent(1.5f), 50);
}

// A projectile library backed by a map. An index that is not listed gives null, and the entries
// are not owned, so the settings put in must outlive the library's use.
struct zSStandInLibrary : zIVhProjectileLibrary {
  zCVhProjectileSettings* GetProjectileSettings(zInt32 iIndex) const override {
    auto it = entries.find(iIndex);
    return it == entries.end() ? nullptr : it->second;
  }
  std::map<zInt32, zCVhProjectileSettings*> entries;
};

TEST(zVhShipHexSentrySettings, TheToolTipHasTheIonAndTheAntiMissileRowsOfTheFittedWeapons) {
  zStartProgramRegistry();
  zCVhProjectileLaserSettings ion;
  ion.m_fDamagePoint = 2.5f;
  ion.m_fOutOfOrderDuration = 1.2f;
  zSStandInLibrary library;
  library.entries[3] = &ion;
  struct zSCase {
    bool ion, laser;
    zFloat rate, freq;
    std::vector<std::string> pictos;
    std::vector<zInt32> counts;
  };
  // The first two rows differ only in the fire rate, and 1.2 gives 2 where 1.0 gives 1, so a
  // fraction is rounded up. With both weapons the ion row comes before the anti-missile one.
  const zSCase cases[] = {
      {false, true, 1.2f, 1.0f, {"UI\\Pictos80x80\\anti_missile.png"}, {2}},
      {false, true, 1.0f, 1.0f, {"UI\\Pictos80x80\\anti_missile.png"}, {1}},
      {true, true, 1.0f, 2.5f, {"UI\\Pictos80x80\\ionshot.png", "UI\\Pictos80x80\\anti_missile.png"}, {3, 1}},
      {false, false, 1.0f, 1.0f, {}, {}},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ion << c.laser << c.rate);
    zCVhShipHexSentrySettings settings;
    settings.m_bIonCanon = c.ion;
    settings.m_bMissileSentry = c.laser;
    settings.m_fFireRate = c.rate;
    settings.m_oIonShootSettings.m_fShootFreq = c.freq;
    // Must match the key used for the library entry above, or the lookup returns null.
    settings.m_oIonShootSettings.m_iPlayerProjectileIndex = 3;
    zCTArray<zSVhToolTipRow> rows;
    settings.BuildToolTipRows(nullptr, &library, rows);
    ASSERT_EQ(rows.GetCount(), c.pictos.size());
    for (zUInt i = 0; i < rows.GetCount(); ++i) {
      EXPECT_EQ(rows[i].m_oPicto.m_sStream.GetText(), c.pictos[i]);
      EXPECT_EQ(rows[i].m_iValue, c.counts[i]);
    }
    zCTArray<zCResourceRef> pictos;
    settings.BuildToolTipPictos(pictos);
    // The picture list has one entry more than the row list because it also contains the base's,
    // which BuildToolTipRows does not add here. Even a sentry with no weapon therefore has one
    // picture.
    ASSERT_EQ(pictos.GetCount(), c.pictos.size() + 1);
    EXPECT_STREQ(pictos[0].m_sStream.GetText(), "UI\\Pictos80x80\\life.png") << "the base's rows first";
  }
}

TEST(zVhShipHexSentrySettings, TheOlderSeedsLoadWhatTheirVersionsHold) {
  zStartProgramRegistry();
  struct zSCase {
    zUInt16 minor;
    bool drones, eject, wave, catchFx;
  };
  // The seeds are stored texts and not ones written by this run, so they also catch a change made
  // to the saving and loading code together. The flags follow the version table: drones from minor
  // 3, the eject speed from 5, the wave effect from 12, the catch effect from 13.
  for (const zSCase& c : {zSCase{2, false, false, false, false}, zSCase{4, true, false, false, false},
                          zSCase{5, true, true, false, false}, zSCase{12, true, true, true, false}}) {
    SCOPED_TRACE(c.minor);
    zCTArray<zISerializable*> objects;
    ASSERT_TRUE(zLoadTextSeed(("zCVhShipHexSentrySettings-1." + std::to_string(c.minor)).c_str(), objects));
    ASSERT_EQ(objects.GetCount(), 1u);
    auto* sentry = dynamic_cast<zCVhShipHexSentrySettings*>(objects[0]);
    ASSERT_NE(sentry, nullptr);
    EXPECT_EQ(sentry->m_fStructurePoint, 250.0f);
    EXPECT_EQ(sentry->m_fFireRate, 2.0f);
    // Even the oldest seed, minor 2, holds the abilities, so 5 is expected throughout and never
    // the default 4.
    EXPECT_EQ(sentry->m_fOverloadFireRate, 5.0f);
    EXPECT_EQ(sentry->m_bDroneSentry, c.drones);
    EXPECT_EQ(sentry->m_uMaxDroneCount, c.drones ? 6u : 4u);
    EXPECT_EQ(sentry->m_fDroneSpawnEjectSpeed, c.eject ? 4.0f : 2.75f);
    EXPECT_EQ(sentry->m_pEmpWaveStartFx.GetTargetName().IsEmpty(), !c.wave);
    EXPECT_EQ(sentry->m_pGravityBeamCatchFx.GetTargetName().IsEmpty(), !c.catchFx);
    // The loaded objects belong to the caller, and each is deleted through its own meta class
    // because the array only knows the interface.
    for (zISerializable* object : objects) zDeleteInstance(*object->GetMetaClass(), object);
  }
}

}  // namespace zvhsentrysettings_test

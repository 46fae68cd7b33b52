/*
 * Checks how the settings of a power generator hex are stored, registered, edited and shown in the
 * tool tip. For storage, FillAway moves the values away from their defaults, the object is saved
 * in each test format, either as an older version through SavedAs or as the present one, and the
 * result is loaded into a fresh object, where a value that was not stored shows as its default.
 * The remaining tests go through the class's metadata, the ability list that Register fills and
 * Unregister empties, and the tool tip builders. Each test starts the program registry before it
 * creates any settings.
 */
#include "game/ship/zVhShipHexPowerGenSettings.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClassLister.h"
#include "game/ship/zVhShipHexPowerGen.h"
#include "reflect/zProgramStartup.h"
#include "zOldVersionFile.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace zvhpowergensettings_test {

// The settings as a file of an older stored minor version holds them: the hex base as it stands,
// then the rows of the kind's list that such a file holds, dropped values included.
using zCOlderPowerGenWriter = zTOlderSettingsWriter<zCVhShipHexPowerGenSettings, zCVhShipHexSettings>;

// Fixes the kind and its hex base for zSaveOlderSettings, so that a caller picks only the minor
// version and the format's save function. Both types are needed because the base's values are
// written as they stand and only the kind's own rows depend on the version.
std::string SavedAs(zCVhShipHexPowerGenSettings& settings, zUInt16 minor, std::string (*save)(zISerializable&)) {
  return zSaveOlderSettings<zCVhShipHexPowerGenSettings, zCVhShipHexSettings>(settings, minor, save);
}

// Every value away from its default, so that a value a version does not hold shows.
void FillAway(zCVhShipHexPowerGenSettings& s) {
  // The structure points belong to the hex base and not to the kind's own rows, so the version
  // test expects 321 back from every stored version.
  s.m_fStructurePoint = 321.0f;
  s.m_rLightingGeometryRef.Set("Meshes"_zl, "Glow.zgeo"_zl);
  s.m_rLightingMaterialRef.Set("Materials"_zl, "Glow.mat.zt"_zl);
  s.m_bNegativePower = true;
  s.m_uPowerGenerated = 4;
  s.m_oOverHeatAbilitySettings.m_fCoolDown = 11.0f;
  s.m_uOverHeatPowerGenerated = 6;
  s.m_oBuildFrenzyPowerAbility.m_fCoolDown = 12.0f;
  s.m_fBuildFrenzyHextNutRatio = 0.3f;
  s.m_oRepairAdjAbilitySettings.m_fCoolDown = 13.0f;
  s.m_fTotalRepairAdj = 40.0f;
  s.m_bMassRepair = true;
  s.m_bInstantRepairAll = true;
  s.m_oInfusePowerAbilitySettings.m_fCoolDown = 14.0f;
  s.m_uInfusePowerGenerated = 3;
  // The effect references are given only target names. The tests compare those names and never
  // need an object that bears them.
  s.m_pRepairFx.SetTargetName("fx:repair"_zl);
  s.m_pOverHeatFx.SetTargetName("fx:overheat"_zl);
  s.m_pMassRepairFx.SetTargetName("fx:mass"_zl);
  s.m_pMassRepairWaveStartFx.SetTargetName("fx:wave"_zl);
  s.m_fMassRepairWaveSpeed = 20.0f;
  s.m_fInfusePowerWavePeriod = 2.0f;
  s.m_pBuildFrenzyStartFx.SetTargetName("fx:frenzy"_zl);
  s.m_pBuildFrenzyActiveFx.SetTargetName("fx:active"_zl);
}

// What each stored version gives back of FillAway's values: true where it holds the value.
struct zSHeld {
  // The minor version the settings are saved as. Each flag below covers one or more values that
  // come and go together in the stored versions.
  zUInt16 minor;
  // The names are looser than what they cover. overHeat also decides the Repair Adj and Infuse
  // Power cool-downs and m_fTotalRepairAdj, while infuse decides only m_uInfusePowerGenerated. At
  // minor 5 the Infuse Power cool-down therefore loads as 14 but the infused power stays at its
  // default of 1.
  bool power, overHeat, negative, mass, lighting, repairFx, massFx, speeds, instant, frenzy, waveStart, frenzyStart,
      overHeatFx, frenzyActive, infuse;
};

TEST(zVhShipHexPowerGenSettings, EachStoredVersionLoadsWhatItHoldsAndKeepsTheDefaultsOfTheRest) {
  zStartProgramRegistry();
  // A flag that is true in one row stays true in the later ones, since a newer version here only
  // adds values. Minor 9, for example, keeps all that minor 7 holds and adds mass and lighting. A
  // new stored value needs a flag, a column here, a line in FillAway and a check in the loop.
  const zSHeld cases[] = {
      // minor power overheat negative mass lighting repairfx massfx speeds instant frenzy wavestart frenzystart overheatfx active infuse
      {1, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false},
      {3, true, false, false, false, false, false, false, false, false, false, false, false, false, false, false},
      {5, true, true, false, false, false, false, false, false, false, false, false, false, false, false, false},
      {7, true, true, true, false, false, false, false, false, false, false, false, false, false, false, true},
      {9, true, true, true, true, true, false, false, false, false, false, false, false, false, false, true},
      {12, true, true, true, true, true, true, true, true, false, false, false, false, false, false, true},
      {14, true, true, true, true, true, true, true, true, true, true, false, false, false, false, true},
      {16, true, true, true, true, true, true, true, true, true, true, true, true, false, false, true},
      {18, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true},
  };
  // One filled source serves all versions and formats, so the rows differ only in what the chosen
  // version writes.
  zCVhShipHexPowerGenSettings source;
  FillAway(source);
  for (const zSHeld& c : cases) {
    SCOPED_TRACE(c.minor);
    for (const zSTestFormat& format : kTestFormats) {
      SCOPED_TRACE(format.pszName);
      const std::string saved = SavedAs(source, c.minor, format.pfnSave);
      // A fresh object for each load keeps values from the previous version or format from hiding
      // one that was not stored.
      zCVhShipHexPowerGenSettings loaded;
      ASSERT_TRUE(format.pfnLoad(loaded, saved));
      // Chooses the expected result: FillAway's value where the version holds it, else the
      // default. For m_uPowerGenerated that is 4 from minor 3 on and 1 at minor 1. Both arguments
      // must have the same type, hence the suffixes on the numbers.
      const auto pick = [](bool held, auto value, auto fallback) { return held ? value : fallback; };
      EXPECT_EQ(loaded.m_fStructurePoint, 321.0f);
      EXPECT_EQ(loaded.m_uPowerGenerated, pick(c.power, 4u, 1u));
      // The default is false and FillAway sets true, so the flag itself is the expected value. The
      // same holds for the mass and instant repair switches.
      EXPECT_EQ(loaded.m_bNegativePower, c.negative);
      // The default reference is null, so it must be null exactly where the version does not hold
      // it.
      EXPECT_EQ(loaded.m_rLightingGeometryRef.IsNull(), !c.lighting);
      EXPECT_EQ(loaded.m_rLightingMaterialRef.IsNull(), !c.lighting);
      EXPECT_EQ(loaded.m_oOverHeatAbilitySettings.m_fCoolDown, pick(c.overHeat, 11.0f, 30.0f));
      EXPECT_EQ(loaded.m_uOverHeatPowerGenerated, pick(c.overHeat, 6u, 2u));
      EXPECT_EQ(loaded.m_oRepairAdjAbilitySettings.m_fCoolDown, pick(c.overHeat, 13.0f, 30.0f));
      EXPECT_EQ(loaded.m_fTotalRepairAdj, pick(c.overHeat, 40.0f, 2.0f));
      EXPECT_EQ(loaded.m_oInfusePowerAbilitySettings.m_fCoolDown, pick(c.overHeat, 14.0f, 30.0f));
      EXPECT_EQ(loaded.m_uInfusePowerGenerated, pick(c.infuse, 3u, 1u));
      EXPECT_EQ(loaded.m_bMassRepair, c.mass);
      EXPECT_EQ(loaded.m_bInstantRepairAll, c.instant);
      EXPECT_EQ(loaded.m_oBuildFrenzyPowerAbility.m_fCoolDown, pick(c.frenzy, 12.0f, 30.0f));
      EXPECT_EQ(loaded.m_fBuildFrenzyHextNutRatio, pick(c.frenzy, 0.3f, 0.5f));
      // An effect reference without a stored name keeps an empty target name, which makes the
      // expectation the opposite of the flag.
      EXPECT_EQ(loaded.m_pRepairFx.GetTargetName().IsEmpty(), !c.repairFx);
      EXPECT_EQ(loaded.m_pOverHeatFx.GetTargetName().IsEmpty(), !c.overHeatFx);
      EXPECT_EQ(loaded.m_pMassRepairFx.GetTargetName().IsEmpty(), !c.massFx);
      EXPECT_EQ(loaded.m_pMassRepairWaveStartFx.GetTargetName().IsEmpty(), !c.waveStart);
      EXPECT_EQ(loaded.m_fMassRepairWaveSpeed, pick(c.speeds, 20.0f, 10.0f));
      EXPECT_EQ(loaded.m_fInfusePowerWavePeriod, pick(c.speeds, 2.0f, 1.0f));
      EXPECT_EQ(loaded.m_pBuildFrenzyStartFx.GetTargetName().IsEmpty(), !c.frenzyStart);
      EXPECT_EQ(loaded.m_pBuildFrenzyActiveFx.GetTargetName().IsEmpty(), !c.frenzyActive);
    }
  }
}

TEST(zVhShipHexPowerGenSettings, TheHexNutRatioIsStoredTwiceAndTheBuildTimeRatioNever) {
  zStartProgramRegistry();
  zCVhShipHexPowerGenSettings source;
  source.m_fBuildFrenzyHextNutRatio = 0.3f;
  // Set to 0.6 so that the default of 0.2 found after loading proves that this ratio never reached
  // the file.
  source.m_fBuildFrenzyBuildTimeRatio = 0.6f;
  const std::string text = zTestSaveText(source);
  // The text is searched with its value, at six decimals, so a second entry holding another number
  // would not count as the second copy.
  const size_t first = text.find("m_fBuildFrenzyHextNutRatio=0.300000");
  ASSERT_NE(first, std::string::npos) << text;
  // Starting one character after the first match finds only a later copy. Both copies belong to
  // the stored layout, so dropping one as a duplicate would change the files.
  EXPECT_NE(text.find("m_fBuildFrenzyHextNutRatio=0.300000", first + 1), std::string::npos) << "written twice";
  EXPECT_EQ(text.find("BuildTimeRatio"), std::string::npos);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhShipHexPowerGenSettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    // Reading the value twice must still end with the saved number.
    EXPECT_EQ(loaded.m_fBuildFrenzyHextNutRatio, 0.3f);
    EXPECT_EQ(loaded.m_fBuildFrenzyBuildTimeRatio, 0.2f);
  }
}

TEST(zVhShipHexPowerGenSettings, RoundTripsInBothFormatsAndEveryCutFailsWithOneErrorLine) {
  zStartProgramRegistry();
  zCVhShipHexPowerGenSettings source;
  FillAway(source);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(source);
    zCVhShipHexPowerGenSettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    // Saving the loaded object again and comparing the whole output covers every stored value at
    // once, without a check for each field.
    EXPECT_EQ(format.pfnSave(loaded), saved);
    EXPECT_STREQ(loaded.m_pBuildFrenzyActiveFx.GetTargetName().GetText(), "fx:active");
  }
  zExpectEveryCutFailsWithOneErrorLine(source, 3);
}

TEST(zVhShipHexPowerGenSettings, IdentitiesPointersAndTheEditorsClamps) {
  zStartProgramRegistry();
  zCMetaClass* meta = zCVhShipHexPowerGenSettings::GetStaticMetaClass();
  // The present minor version is also the last row of the version table above. Raising it means
  // changing this number and adding a row there.
  EXPECT_EQ(meta->GetVersion().m_u16Minor, 18);
  EXPECT_STREQ(meta->m_sLabel.GetText(), "Ship Hex Power Generator");
  // The class ids are pinned as plain numbers, so that a change to either one shows up here.
  EXPECT_EQ(zCVhShipHexPowerGenSettings::GetStaticClassId(), 0x2ba6df4u);
  EXPECT_EQ(zCVhShipHexPowerGen::GetStaticClassId(), 0x4bfba1fu);
  zCVhShipHexPowerGenSettings settings;
  EXPECT_EQ(settings.m_pRepairFx.GetRequiredClass()->GetName(), "zCVhParticleGo"_zl);
  EXPECT_EQ(settings.m_pMassRepairFx.GetRequiredClass()->GetName(), "zCFxGo"_zl);
  // The reference must resolve its name through the name access of this very settings object, so
  // the addresses are compared and not the contents.
  EXPECT_EQ(settings.m_pBuildFrenzyActiveFx.GetResolver(), &settings.m_oNameAccess);
  // CreateHex returns a raw pointer that the caller owns, and the unique_ptr takes it over.
  std::unique_ptr<zCVhShipHex> hex(settings.CreateHex());
  const zCVhShipHex& made = *hex;
  // typeid applied to a reference to a polymorphic object gives its dynamic type, so this checks
  // the class really created behind the base pointer.
  EXPECT_EQ(typeid(made), typeid(zCVhShipHexPowerGen));
  EXPECT_TRUE(hex->m_bKeepsPowerInCut) << "always on";

  // Looks the member up by name and reports a missing one by that name. The callers dereference
  // the result at once.
  const auto field = [meta](const char* name) {
    zCMetaMember* member = zTestFindOwnMember(*meta, name);
    EXPECT_NE(member, nullptr) << name;
    return member;
  };
  zUInt power = 150;
  // The write goes through the member's metadata, as an editor's would, and that is where the
  // limits apply: 150 becomes 100. A plain assignment to the field would not be limited.
  ASSERT_TRUE(zSetMemberValue(*field("m_uPowerGenerated"), &settings, zCValueHolder(zTMetaTypeOf<zUInt>(), &power, false), -1));
  EXPECT_EQ(settings.m_uPowerGenerated, 100u);
  for (const char* name : {"m_fBuildFrenzyHextNutRatio", "m_fBuildFrenzyBuildTimeRatio"}) {
    SCOPED_TRACE(name);
    // An entered 0 must be raised to the lower limit of 0.01 for both ratios.
    zFloat entered = 0.0f;
    ASSERT_TRUE(zSetMemberValue(*field(name), &settings, zCValueHolder(zTMetaTypeOf<zFloat>(), &entered, false), -1));
  }
  EXPECT_EQ(settings.m_fBuildFrenzyHextNutRatio, 0.01f);
  EXPECT_EQ(settings.m_fBuildFrenzyBuildTimeRatio, 0.01f);
}

// Copies the list into a std::vector so that one comparison covers its length, its order and the
// identity of each entry.
std::vector<zCVhShipHexSpecialAbilitySettings*> Listed(const zCVhShipHexSettings& settings) {
  return std::vector<zCVhShipHexSpecialAbilitySettings*>(settings.m_apActiveAbilities.begin(), settings.m_apActiveAbilities.end());
}

TEST(zVhShipHexPowerGenSettings, RegisterPutsTheEnabledAbilitiesAheadOfTheBasesInTheirOrderOnce) {
  zStartProgramRegistry();
  zCVhShipHexPowerGenGo go;
  zCVhShipHexPowerGenSettings& settings = go.m_oShipHexSettings;
  // All four of the kind's abilities and one of the base's are enabled, so that the order between
  // the two groups can be seen.
  for (zCVhShipHexSpecialAbilitySettings* ability : settings.GetPowerAbilities()) ability->m_bEnable = true;
  settings.m_oReinforcedAbilitySettings.m_bEnable = true;
  go.Register();
  // The order matters because only the first three abilities of a hex's list are updated. Moving
  // an entry can therefore change which abilities run.
  const std::vector<zCVhShipHexSpecialAbilitySettings*> expected = {
      &settings.m_oBuildFrenzyPowerAbility, &settings.m_oInfusePowerAbilitySettings, &settings.m_oRepairAdjAbilitySettings,
      &settings.m_oOverHeatAbilitySettings, &settings.m_oReinforcedAbilitySettings};
  EXPECT_EQ(Listed(settings), expected);
  // Registering also hands the particle component to its owner.
  EXPECT_EQ(settings.m_oPowerParticles.m_pOwner, &go);
  // Registering again lists nothing twice.
  settings.Register(&go);
  EXPECT_EQ(Listed(settings), expected);
  go.Unregister();
  EXPECT_EQ(settings.m_apActiveAbilities.GetCount(), 0u);
  EXPECT_FALSE(go.m_vpComponents.Find(&settings.m_oPowerParticles, nullptr)) << "the component left its owner";
  // Only the enabled ones.
  settings.m_oRepairAdjAbilitySettings.m_bEnable = false;
  // With these switched off, only Infuse Power and OverHeat stay enabled, and they must keep their
  // relative order with no gap between them.
  settings.m_oBuildFrenzyPowerAbility.m_bEnable = false;
  settings.m_oReinforcedAbilitySettings.m_bEnable = false;
  // Registration also works without an owner, and the ability list is still built.
  settings.Register(nullptr);
  EXPECT_EQ(Listed(settings), (std::vector<zCVhShipHexSpecialAbilitySettings*>{&settings.m_oInfusePowerAbilitySettings,
                                                                               &settings.m_oOverHeatAbilitySettings}));
  settings.Unregister(nullptr);
  // The Build Frenzy text's savings with the defaults: 50 and 80.
  const zCVhShipHexPowerGenSettings defaults;
  // The ratio is the share that is still paid, so the saving is what remains of 100 percent: 0.5
  // leaves 50 and 0.2 leaves 80.
  EXPECT_EQ(zCVhShipHexPowerGenSettings::SavingPercent(defaults.m_fBuildFrenzyHextNutRatio), 50);
  EXPECT_EQ(zCVhShipHexPowerGenSettings::SavingPercent(defaults.m_fBuildFrenzyBuildTimeRatio), 80);
  // A ratio of 0.333 saves 66.7 percent, shown as 67. Cutting off the fraction would give 66.
  EXPECT_EQ(zCVhShipHexPowerGenSettings::SavingPercent(0.333f), 67) << "rounded up";
}

TEST(zVhShipHexPowerGenSettings, TheToolTipShowsTheGeneratorOrTheDrain) {
  zStartProgramRegistry();
  struct zSCase {
    bool negative;
    zUInt power;
    const char* picto;
    zInt32 count;
  };
  // Both cases use the same power, so the picture and the sign depend on m_bNegativePower alone.
  // The stored power is unsigned and the minus appears only in the row.
  const zSCase cases[] = {{false, 3, "UI\\Pictos80x80\\generator.png", 3}, {true, 3, "UI\\Pictos80x80\\powerdrain.png", -3}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.picto);
    zCVhShipHexPowerGenSettings settings;
    settings.m_bNegativePower = c.negative;
    settings.m_uPowerGenerated = c.power;
    zCTArray<zSVhToolTipRow> rows;
    settings.BuildToolTipRows(nullptr, rows);
    // For the rows the generator adds just its own entry, while the picture list below also holds
    // the base's entry.
    ASSERT_EQ(rows.GetCount(), 1u);
    EXPECT_STREQ(rows[0].m_oPicto.m_sStream.GetText(), c.picto);
    EXPECT_STREQ(rows[0].m_oPicto.m_sArchive.GetText(), "White");
    EXPECT_EQ(rows[0].m_iValue, c.count);
    zCTArray<zCResourceRef> pictos;
    settings.BuildToolTipPictos(pictos);
    ASSERT_EQ(pictos.GetCount(), 2u);
    EXPECT_STREQ(pictos[0].m_sStream.GetText(), "UI\\Pictos80x80\\life.png") << "the base's rows first";
    EXPECT_STREQ(pictos[1].m_sStream.GetText(), c.picto);
  }
}

}  // namespace zvhpowergensettings_test

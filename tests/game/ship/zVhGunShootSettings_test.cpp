/*
 * Checks that gun settings survive saving and loading, that an older record still loads, and that
 * values set through reflection are held in range. One helper fills a profile, which the first
 * three tests save; the old record is made by editing the current text, so it follows the present
 * layout except for the part taken out. The range test goes through the meta member instead, as
 * the editor would. The test registry is built at the start of each test, before the settings are
 * used.
 */
#include "game/ship/zVhGunShootSettings.h"

#include "common/core/zPhysicalUnit.h"
#include "common/reflection/zFieldConstraint.h"
#include "zTestSerialize.h"
#include "zVhHexSettingsRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <string>

namespace zvhgunshoot_test {

// A profile with a value away from its default in every part of the saved form.
void MakeFlak(zCVhGunShootSettings& s) {
  // 50, 4 and 0.25 are exact in binary floating point, so the tests can compare them with
  // EXPECT_EQ and no tolerance.
  s.m_oWeaponCtrlSettings.m_fWeaponMaxRange = 50.0f;
  s.m_oWeaponCtrlSettings.m_bAimIon = true;
  s.m_fShootFreq = 4.0f;
  s.m_fRandShootSpread = 0.25f;
  s.m_iPlayerProjectileIndex = 3;
  s.m_iEnemyProjectileIndex = 5;
  s.m_bCanonRoll = true;
  s.m_pShotFx.SetTargetName("fx:shot"_zl);
  s.m_pContinuousShotFx.SetTargetName("fx:stream"_zl);
  s.m_oShotSound.m_fVolumeMultiplier = 0.25f;
}

TEST(zVhGunShootSettings, RoundTripsInBothFormats) {
  zBuildHexSettingsTestRegistry();
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhGunShootSettings source;
    MakeFlak(source);
    const std::string saved = format.pfnSave(source);
    zCVhGunShootSettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    // Saving again catches fields that are written but not read back. A field missing from both
    // saves would go unnoticed here, which is why some values are also compared directly below.
    EXPECT_EQ(format.pfnSave(loaded), saved);
    EXPECT_EQ(loaded.m_oWeaponCtrlSettings.m_fWeaponMaxRange, 50.0f);
    EXPECT_EQ(loaded.m_iEnemyProjectileIndex, 5);
    EXPECT_STREQ(loaded.m_pContinuousShotFx.GetTargetName().GetText(), "fx:stream");
    EXPECT_EQ(loaded.m_oShotSound.m_fVolumeMultiplier, 0.25f);
  }
}

TEST(zVhGunShootSettings, ARecordOf10HasNoContinuousEffectAndTheSoundFollowsTheShotEffect) {
  zBuildHexSettingsTestRegistry();
  zCVhGunShootSettings source;
  MakeFlak(source);
  std::string text = zTestSaveText(source);
  // Down to 1.0: the continuous effect's record goes.
  const std::string version = "zCVhGunShootSettings[45512376](1.1)";
  const size_t at = text.find(version);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, version.size(), "zCVhGunShootSettings[45512376](1.0)");
  // The pointer's record: its version word and the name, one level deeper.
  const size_t name = text.find("m_sTargetName=fx:stream\n");
  ASSERT_NE(name, std::string::npos) << text;
  // Goes back from the name to the nearest version word, then to the start of that line. The erase
  // runs through the newline that ends the name line, so whole lines go and the sound record now
  // follows the shot effect directly.
  const size_t begin = text.rfind('\n', text.rfind("iVersion=", name)) + 1;
  text.erase(begin, text.find('\n', name) + 1 - begin);
  zCVhGunShootSettings loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text)) << text;
  EXPECT_TRUE(loaded.m_pContinuousShotFx.GetTargetName().IsEmpty());
  EXPECT_FALSE(loaded.m_pContinuousShotFx.IsBound());
  EXPECT_STREQ(loaded.m_pShotFx.GetTargetName().GetText(), "fx:shot");
  // The sound comes after the removed record, so its volume shows that the reader did not lose its
  // place.
  EXPECT_EQ(loaded.m_oShotSound.m_fVolumeMultiplier, 0.25f);
}

TEST(zVhGunShootSettings, EveryCutOfTheSavedFormFailsWithOneErrorLine) {
  zBuildHexSettingsTestRegistry();
  zCVhGunShootSettings source;
  MakeFlak(source);
  zExpectEveryCutFailsWithOneErrorLine(source, 3);
}

TEST(zVhGunShootSettings, TheEditorKeepsTheFrequencyAndTheSpreadInTheirRanges) {
  zBuildHexSettingsTestRegistry();
  constexpr zFloat kPi = std::numbers::pi_v<zFloat>;
  struct {
    const char* name;
    const zSPhysicalUnit* unit;
    zFloat given, stored;
  } const cases[] = {
      {"m_fShootFreq", &zUnitHertz, 0.0f, 0.01f},     {"m_fShootFreq", &zUnitHertz, 250.0f, 100.0f},
      {"m_fShootFreq", &zUnitHertz, 2.5f, 2.5f},       {"m_fRandShootSpread", &zUnitRadian, -1.0f, 0.0f},
      {"m_fRandShootSpread", &zUnitRadian, 4.0f, kPi}, {"m_fRandShootSpread", &zUnitRadian, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.given));
    const zCMetaMember* member = zTestFindOwnMember(*zCVhGunShootSettings::GetStaticMetaClass(), c.name);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->GetUnits().storage, c.unit);
    zCVhGunShootSettings settings;
    zFloat given = c.given;
    // Setting succeeds even when the value is out of range: 250 Hz is accepted and stored as 100,
    // and -1 radian as 0.
    ASSERT_TRUE(zSetMemberValue(*member, &settings, zCValueHolder(zTMetaTypeOf<zFloat>(), &given, false), -1));
    zFloat stored = 0.0f;
    // Reads the field's own bytes at its offset, so the check sees what was stored.
    std::memcpy(&stored, reinterpret_cast<char*>(&settings) + static_cast<const zCMetaField*>(member)->GetOffset(),
                sizeof stored);
    EXPECT_EQ(stored, c.stored);
  }
}

}  // namespace zvhgunshoot_test

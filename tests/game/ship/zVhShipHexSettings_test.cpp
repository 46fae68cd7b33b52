#include "game/ship/zVhShipHexSettings.h"

#include "engine/game/zGoComponent.h"
#include "engine/game/zGameAtom.h"
#include "game/ship/zVhShip.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

void BuildHexSettingsRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),
      Z_META_ANNOUNCE(zIGameAtom),
      Z_META_ANNOUNCE(zCGoComponent),
      Z_META_ANNOUNCE(zCGoCptSound),
      Z_META_ANNOUNCE(zCAnimDictionnaryEntry),
      Z_META_ANNOUNCE(zCAnimDictionnary),
      Z_META_ANNOUNCE(zIRsSettings),
      Z_META_ANNOUNCE(zC3dParticleEffectSetting),
      Z_META_ANNOUNCE(zCVhCollisionSettings),
      Z_META_ANNOUNCE(zCVhShipHexSpecialAbility),
      Z_META_ANNOUNCE(zCVhShipHexSpecialAbilitySettings),
      Z_META_ANNOUNCE(zCVhShipHexSettings),
  };
  zBuildTestRegistry(kRows);
}

// A hex kind's settings with a value away from its default in every part of the saved form.
void MakeTurret(zCVhShipHexSettings& s) {
  s.m_sDebugName = "turret";
  s.m_lsShipHexName.m_sSentenceId = "HEX_TURRET";
  s.m_rEnableTex.Set("White"_zl, "UI\\turret.png"_zl);
  s.m_uReputation = 3;
  s.m_iCompanyIndex = 2;
  s.m_uCargoValue = 7;
  s.m_bCanBeRecycled = false;
  s.m_uBuildIndex = 4;
  s.m_oReorientAbilitySettings.m_bEnable = true;
  s.m_aoBuildAbilitySettings[1].m_fCoolDown = 12.0f;
  s.m_aiBuildHexId[0] = 4;
  s.m_aiBuildHexId[1] = 5;
  s.m_aiBuildHexId[2] = 6;
  s.m_abBuildHexHighlight[2] = true;
  s.m_fReinforcedLifeFactor = 3.0f;
  s.m_fStructurePoint = 250.0f;
  s.m_iCategory = 1;
  s.m_abValidAngle[3] = false;
  s.m_vi2ShipHexExtFreeSpace.Append(zCInt2(1, -1));
  s.m_bBuildAroundBuilder = true;
  s.m_oSoundOff.m_fVolumeMultiplier = 0.75f;
  s.m_pImpactFx.SetTargetName("fx:impact"_zl);
  s.m_pExplosiveHexFx.SetTargetName("fx:blast"_zl);
}

std::string EraseLineWith(std::string text, const std::string& part) {
  const size_t at = text.find(part);
  if (at == std::string::npos) return text;
  const size_t begin = text.rfind('\n', at) + 1;
  return text.erase(begin, text.find('\n', at) + 1 - begin);
}

// The last n lines before the record's closing brace.
std::string EraseLinesBeforeClose(std::string text, int n) {
  const size_t close = text.rfind("\n}");
  size_t begin = close;
  for (int i = 0; i < n; ++i) begin = text.rfind('\n', begin - 1);
  return text.erase(begin, close - begin);
}

std::string AsVersion(std::string text, zUInt16 minor) {
  const std::string from = "zCVhShipHexSettings[45691176](1.45)";
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) text.replace(at, from.size(), "zCVhShipHexSettings[45691176](1." + std::to_string(minor) + ")");
  return text;
}

std::string SavedTurretText() {
  zCVhShipHexSettings source;
  MakeTurret(source);
  return zTestSaveText(source);
}

}  // namespace

TEST(zVhShipHexSettings, SaveLoadAndSaveAgainGivesTheSameBytesInBothFormats) {
  BuildHexSettingsRegistry();
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhShipHexSettings source;
    MakeTurret(source);
    const std::string saved = format.pfnSave(source);
    zCVhShipHexSettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    EXPECT_EQ(format.pfnSave(loaded), saved);
    EXPECT_EQ(loaded.m_aiBuildHexId[1], 5);
    EXPECT_FALSE(loaded.m_abValidAngle[3]);
    EXPECT_STREQ(loaded.m_pExplosiveHexFx.GetTargetName().GetText(), "fx:blast");
  }
}

TEST(zVhShipHexSettings, NoFileWrittenNowHoldsTheOldParticleSettings) {
  BuildHexSettingsRegistry();
  const std::string saved = SavedTurretText();
  EXPECT_EQ(saved.find("m_oImpactParticles"), std::string::npos);
  EXPECT_EQ(saved.find("m_oDestructionParticles"), std::string::npos);
  EXPECT_EQ(saved.find("aoSpecialAbilities"), std::string::npos);
}

TEST(zVhShipHexSettings, AFileOlderThan45EndsAfterTheFirstTwoEffectPointers) {
  BuildHexSettingsRegistry();
  zCVhShipHexSettings loaded;
  ASSERT_TRUE(zTestLoadText(loaded, AsVersion(EraseLinesBeforeClose(SavedTurretText(), 2), 44)));
  EXPECT_STREQ(loaded.m_pImpactFx.GetTargetName().GetText(), "fx:impact");
  EXPECT_TRUE(loaded.m_pExplosiveHexFx.GetTargetName().IsEmpty());
  EXPECT_FALSE(loaded.m_pExplosiveHexFx.IsBound());
  EXPECT_EQ(loaded.m_fStructurePoint, 250.0f);
}

TEST(zVhShipHexSettings, Version37ReadsTheBuildHexIdsAndForgetsThem) {
  BuildHexSettingsRegistry();
  // What 1.37 did not write yet: the debug name, the highlight flags, building around the builder
  // and the three effect pointers.
  std::string text = EraseLinesBeforeClose(SavedTurretText(), 6);
  text = EraseLineWith(text, "m_sDebugName=");
  text = EraseLineWith(text, "m_bBuildAroundBuilder=");
  const size_t highlight = text.find("m_abBuildHexHighlight[0]");
  ASSERT_NE(highlight, std::string::npos);
  const size_t begin = text.rfind("\n", text.rfind("t_uLength", highlight)) + 1;
  const size_t end = text.find("m_oReinforcedAbilitySettings=", highlight);
  text.erase(begin, text.rfind('\n', end) + 1 - begin);
  zCVhShipHexSettings loaded;
  ASSERT_TRUE(zTestLoadText(loaded, AsVersion(text, 37)));
  for (zInt id : loaded.m_aiBuildHexId) EXPECT_EQ(id, -1);
  EXPECT_FALSE(loaded.m_abBuildHexHighlight[2]);
  EXPECT_TRUE(loaded.m_sDebugName.IsEmpty());
  EXPECT_EQ(loaded.m_fReinforcedLifeFactor, 3.0f);
  EXPECT_EQ(loaded.m_fStructurePoint, 250.0f);
  EXPECT_EQ(loaded.m_uBuildIndex, 4u);
}

TEST(zVhShipHexSettings, EveryCutOfTheSavedFormFailsWithOneErrorLine) {
  BuildHexSettingsRegistry();
  zCVhShipHexSettings source;
  MakeTurret(source);
  zExpectEveryCutFailsWithOneErrorLine(source, 3);
}

TEST(zVhShipHexSettings, TheBaseMakesAPlainHexThatReadsItsSettings) {
  zCVhShipHexSettings settings;
  const std::unique_ptr<zCVhShipHex> hex(settings.CreateHex());
  ASSERT_NE(hex, nullptr);
  EXPECT_EQ(hex->m_pSettings, &settings);
  EXPECT_EQ(hex->m_pShip, nullptr);
}

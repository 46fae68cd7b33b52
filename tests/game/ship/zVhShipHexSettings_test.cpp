/*
 * Exercises a hex kind's settings object through saving, loading, registering and building a
 * tooltip. One filled object, the turret, feeds the serialization tests. Old files are imitated in
 * two ways: by cutting lines out of the saved text and rewriting its version header, or by saving
 * the member rows one at a time and feeding their values to a loader that reports an older minor.
 * The registration tests instead watch the ability list, the owner's components and a texture's
 * use count, before and after Register and Unregister. Tests that serialize or bind resources
 * build the test registry first.
 */
#include "game/ship/zVhShipHexSettings.h"

#include "engine/game/zGoComponent.h"
#include "engine/game/zGameAtom.h"
#include "engine/game/zGameObject.h"
#include "game/ship/zVhShip.h"
#include "common/core/zLogCapture.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zRecordingSerializer.h"
#include "common/reflection/zReflectMembers.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"
#include "zVhHexSettingsRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <algorithm>
#include <string>
#include <vector>

namespace {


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
  // One element makes this list's stored count non-zero, so the saved form holds both a count and
  // an element behind it.
  s.m_vi2ShipHexExtFreeSpace.Append(zCInt2(1, -1));
  s.m_bBuildAroundBuilder = true;
  s.m_oSoundOff.m_fVolumeMultiplier = 0.75f;
  s.m_pImpactFx.SetTargetName("fx:impact"_zl);
  s.m_pExplosiveHexFx.SetTargetName("fx:blast"_zl);
}

// Removes the whole first line that contains the part, newline included, and returns the text
// unchanged when the part is absent. On the first line rfind gives npos, and npos + 1 wraps to 0,
// the start of the text.
std::string EraseLineWith(std::string text, const std::string& part) {
  const size_t at = text.find(part);
  if (at == std::string::npos) return text;
  const size_t begin = text.rfind('\n', at) + 1;
  return text.erase(begin, text.find('\n', at) + 1 - begin);
}

// The last n lines before the record's closing brace.
std::string EraseLinesBeforeClose(std::string text, int n) {
  // With "{\na\nb\nc\n}" and n = 2, close is 7 and begin steps back over the newlines at 5 and 3.
  // Erasing from 3 up to 7 leaves "{\na\n}": the newline before the brace stays, so the brace
  // keeps its own line.
  const size_t close = text.rfind("\n}");
  size_t begin = close;
  for (int i = 0; i < n; ++i) begin = text.rfind('\n', begin - 1);
  return text.erase(begin, close - begin);
}

// Changes the version in the header and nothing else, so the caller has to remove the lines which
// that version did not write. The current version is spelled out here: once the class moves past
// 1.45 the header is no longer found, the test fails and the text comes back unchanged.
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

// The value texts of a file that stored the settings at the minor given, one list per row of the
// saved form: rows the version did not have are empty, rows only older files hold carry the
// object's value (or their type's default). Rows are written one by one, so none is left out for
// its version.
std::vector<std::vector<std::string>> RowsAsVersion(zCVhShipHexSettings& settings, zUInt16 minor) {
  const zSMemberList& list = zCVhShipHexSettings::GetMemberList();
  std::vector<std::vector<std::string>> rows(list.uCount);
  for (zUInt32 i = 0; i < list.uCount; ++i) {
    // A copy, because the version limits are cleared below and the class's own member list must
    // keep them.
    zSMemberRow row = list.pRows[i];
    // The since minor is inclusive and the before minor exclusive, with 0 meaning no end. A row
    // with since 22 and before 24 is taken for 22 and 23 and skipped for 24. A skipped row leaves
    // an empty list, so indexes still match the member list.
    if (minor < row.u16SinceMinor || (row.u16BeforeMinor != 0 && minor >= row.u16BeforeMinor)) continue;
    row.u16SinceMinor = row.u16BeforeMinor = 0;
    zCRecordingSerializer saver(true);
    // A list of one row keeps the lines recorded by this saver tied to row i.
    EXPECT_TRUE(zSerializeMemberList(saver, &settings, zSMemberList{&row, 1, list.uClassId}));
    // A row can give several lines, such as a count followed by elements. The name up to the first
    // '=' is dropped, since the loaders are fed bare values.
    for (const std::string& line : saver.Lines()) rows[i].push_back(line.substr(line.find('=') + 1));
  }
  return rows;
}

// Flattens the rows in member list order. The values carry no names, so their order alone decides
// which member receives which value.
std::vector<std::string> Joined(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> values;
  for (const auto& row : rows) values.insert(values.end(), row.begin(), row.end());
  return values;
}

// An unknown name fails the test but does not stop it: the caller goes on with row 0.
zUInt32 RowIndex(zSz name) {
  const zSMemberList& list = zCVhShipHexSettings::GetMemberList();
  for (zUInt32 i = 0; i < list.uCount; ++i)
    if (std::string(list.pRows[i].pszName) == name) return i;
  ADD_FAILURE() << name;
  return 0;
}

// Every class the registry holds at its own version, the hex settings at the minor given.
void StoredAs(zCRecordingSerializer& loader, zUInt16 minor) {
  for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
    const zSVersionPair version = meta->GetVersion();
    loader.storedVersions[meta->GetId()] = {version.m_u16Major, version.m_u16Minor};
  }
  // Set after the loop, which would otherwise overwrite this entry with the class's current
  // version if the registry lists the class.
  loader.storedVersions[zCVhShipHexSettings::GetStaticClassId()] = {1, minor};
}

}  // namespace

TEST(zVhShipHexSettings, SaveLoadAndSaveAgainGivesTheSameBytesInBothFormats) {
  zBuildHexSettingsTestRegistry();
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhShipHexSettings source;
    MakeTurret(source);
    const std::string saved = format.pfnSave(source);
    zCVhShipHexSettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    // Equal bytes alone would also result from a member that both saving and loading ignore, so a
    // few loaded values are checked directly below.
    EXPECT_EQ(format.pfnSave(loaded), saved);
    EXPECT_EQ(loaded.m_aiBuildHexId[1], 5);
    EXPECT_FALSE(loaded.m_abValidAngle[3]);
    EXPECT_STREQ(loaded.m_pExplosiveHexFx.GetTargetName().GetText(), "fx:blast");
  }
}

// Rows that exist just for reading older files must stay out of a new save. The turret text is
// searched for their names.
TEST(zVhShipHexSettings, NoFileWrittenNowHoldsTheOldParticleSettings) {
  zBuildHexSettingsTestRegistry();
  const std::string saved = SavedTurretText();
  EXPECT_EQ(saved.find("m_oImpactParticles"), std::string::npos);
  EXPECT_EQ(saved.find("m_oDestructionParticles"), std::string::npos);
  EXPECT_EQ(saved.find("aoSpecialAbilities"), std::string::npos);
}

TEST(zVhShipHexSettings, AFileOlderThan45EndsAfterTheFirstTwoEffectPointers) {
  zBuildHexSettingsTestRegistry();
  zCVhShipHexSettings loaded;
  // An effect pointer takes two lines at the end of the record. Dropping the last two removes the
  // explosive effect, which files hold from minor 45 on, and leaves the impact effect in place.
  ASSERT_TRUE(zTestLoadText(loaded, AsVersion(EraseLinesBeforeClose(SavedTurretText(), 2), 44)));
  EXPECT_STREQ(loaded.m_pImpactFx.GetTargetName().GetText(), "fx:impact");
  EXPECT_TRUE(loaded.m_pExplosiveHexFx.GetTargetName().IsEmpty());
  EXPECT_FALSE(loaded.m_pExplosiveHexFx.IsBound());
  EXPECT_EQ(loaded.m_fStructurePoint, 250.0f);
}

TEST(zVhShipHexSettings, Version37ReadsTheBuildHexIdsAndForgetsThem) {
  zBuildHexSettingsTestRegistry();
  // What 1.37 did not write yet: the debug name, the highlight flags, building around the builder
  // and the three effect pointers.
  std::string text = EraseLinesBeforeClose(SavedTurretText(), 6);
  text = EraseLineWith(text, "m_sDebugName=");
  text = EraseLineWith(text, "m_bBuildAroundBuilder=");
  const size_t highlight = text.find("m_abBuildHexHighlight[0]");
  ASSERT_NE(highlight, std::string::npos);
  // Goes back from the first flag to the t_uLength line before it, then to the start of that line,
  // so the count is removed together with its flags.
  const size_t begin = text.rfind("\n", text.rfind("t_uLength", highlight)) + 1;
  const size_t end = text.find("m_oReinforcedAbilitySettings=", highlight);
  // The erased range stops at the start of the line holding the reinforced ability settings, so
  // that line survives whole.
  text.erase(begin, text.rfind('\n', end) + 1 - begin);
  zCVhShipHexSettings loaded;
  ASSERT_TRUE(zTestLoadText(loaded, AsVersion(text, 37)));
  // The text still holds the ids 4, 5 and 6. They have to be read to keep the later values in
  // place, yet the object ends up with -1 in each slot.
  for (zInt id : loaded.m_aiBuildHexId) EXPECT_EQ(id, -1);
  EXPECT_FALSE(loaded.m_abBuildHexHighlight[2]);
  EXPECT_TRUE(loaded.m_sDebugName.IsEmpty());
  // Values stored elsewhere in the record show that reading stayed aligned after the ids were
  // dropped.
  EXPECT_EQ(loaded.m_fReinforcedLifeFactor, 3.0f);
  EXPECT_EQ(loaded.m_fStructurePoint, 250.0f);
  EXPECT_EQ(loaded.m_uBuildIndex, 4u);
}

TEST(zVhShipHexSettings, EveryCutOfTheSavedFormFailsWithOneErrorLine) {
  zBuildHexSettingsTestRegistry();
  zCVhShipHexSettings source;
  MakeTurret(source);
  zExpectEveryCutFailsWithOneErrorLine(source, 3);
}

TEST(zVhShipHexSettings, TheBaseMakesAPlainHexThatReadsItsSettings) {
  zCVhShipHexSettings settings;
  // The caller owns the hex that CreateHex returns. It is declared after the settings it points
  // to, so it is destroyed before them.
  const std::unique_ptr<zCVhShipHex> hex(settings.CreateHex());
  ASSERT_NE(hex, nullptr);
  EXPECT_EQ(hex->m_pSettings, &settings);
  EXPECT_EQ(hex->m_pShip, nullptr);
}

namespace {

// Adds nothing to the game object, so the components found in its list are the ones that
// registration put there.
class zCTestHexOwnerGo : public zCGameObject {};

}  // namespace

TEST(zVhShipHexSettings, RegistrationListsTheEnabledAbilitiesInSlotOrder) {
  struct Case {
    bool reorient, build0, build1, build2, reinforced;
    std::vector<int> listed;  // 0 reorient, 1..3 the build slots, 4 reinforced
  };
  const Case cases[] = {
      {true, true, false, true, true, {0, 1, 3, 4}},
      {false, false, true, false, false, {2}},
      {false, false, false, false, false, {}},
  };
  for (const Case& c : cases) {
    zCVhShipHexSettings settings;
    // The slots point into the settings, so enabling one through this array changes the object
    // itself. The flags below must follow the same order: reorient, the three build slots,
    // reinforced.
    const auto slots = settings.GetAbilitySlots();
    const bool enabled[] = {c.reorient, c.build0, c.build1, c.build2, c.reinforced};
    for (int i = 0; i < 5; ++i) slots[i]->m_bEnable = enabled[i];
    // Registration works without an owner and still fills the ability list. In the first case
    // build slot 1 is off, so slot index 2 is skipped and the list is 0, 1, 3, 4.
    settings.Register(nullptr);
    ASSERT_EQ(settings.m_apActiveAbilities.GetCount(), c.listed.size());
    for (size_t i = 0; i < c.listed.size(); ++i) EXPECT_EQ(settings.m_apActiveAbilities[zUInt(i)], slots[c.listed[i]]) << i;
    // Registering again lists each once.
    settings.Register(nullptr);
    EXPECT_EQ(settings.m_apActiveAbilities.GetCount(), c.listed.size());
    settings.Unregister(nullptr);
    EXPECT_TRUE(settings.m_apActiveAbilities.IsEmpty());
  }
}

TEST(zVhShipHexSettings, TheSoundsJoinTheOwnerByNameAndTheLoopOneLoops) {
  zCVhShipHexSettings settings;
  zCTestHexOwnerGo owner;
  settings.Register(&owner);
  const zCGoComponent* expected[] = {&settings.m_oSoundOn, &settings.m_oSoundOnLoop, &settings.m_oSoundOff,
                                     &settings.m_aoBuildSoundCpts[0], &settings.m_aoBuildSoundCpts[1]};
  const char* names[] = {"Sound On", "Sound On Loop", "Sound Off", "eDone1", "eDone2"};
  // Stops the test on a wrong count, because the loop below indexes the list up to 4.
  ASSERT_EQ(owner.m_vpComponents.GetCount(), 5u);
  for (zUInt i = 0; i < 5; ++i) {
    EXPECT_EQ(owner.m_vpComponents[i], expected[i]) << i;
    EXPECT_STREQ(owner.m_vpComponents[i]->m_sComponentName.GetText(), names[i]);
    EXPECT_EQ(owner.m_vpComponents[i]->m_pOwner, &owner);
  }
  EXPECT_TRUE(settings.m_oSoundOnLoop.m_bCanLoop);
  EXPECT_FALSE(settings.m_oSoundOn.m_bCanLoop);
  // Names of the effect pointers now resolve through the owner.
  EXPECT_EQ(settings.m_oNameAccess.m_pParentAccess, static_cast<zIUniqueNameAccess*>(&owner));
  settings.Unregister(&owner);
  // The components are the settings' members: the owner lets go of them without destroying any.
  owner.m_vpComponents.Clear();
}

TEST(zVhShipHexSettings, TheToolTipPictosFollowTheHexsRules) {
  struct Case {
    bool angle, repairable;
    zFloat damage;
    std::vector<std::string> streams;
  };
  const Case cases[] = {
      {false, true, 0.0f, {"UI\\Pictos80x80\\life.png"}},
      {true, false, 5.0f,
       {"UI\\Pictos80x80\\life.png", "UI\\Pictos80x80\\orientable.png", "UI\\Pictos80x80\\no_repair.png",
        "UI\\Pictos80x80\\radioactive.png"}},
  };
  for (const Case& c : cases) {
    zCVhShipHexSettings settings;
    settings.m_bNeedAnglePositioning = c.angle;
    settings.m_bCanBeRepaired = c.repairable;
    settings.m_fDamageOnDestruction = c.damage;
    zCTArray<zCResourceRef> pictos;
    // The life picture comes first in both cases. With no angle needed, repair allowed and zero
    // damage it stands alone. With the three conditions reversed, the orientable, no-repair and
    // radioactive pictures follow in that order.
    settings.BuildToolTip(pictos);
    ASSERT_EQ(pictos.GetCount(), c.streams.size());
    for (zUInt i = 0; i < pictos.GetCount(); ++i) {
      EXPECT_STREQ(pictos[i].m_sArchive.GetText(), "White");
      EXPECT_EQ(std::string(pictos[i].m_sStream.GetText()), c.streams[i]);
    }
  }
}

// Every picture names the same texture, which a handle of the test keeps alive: its use count shows
// the handles the settings hold.
TEST(zVhShipHexSettings, UnregisteringReleasesEveryHandleRegistrationTook) {
  zBuildHexSettingsTestRegistry();
  // Purges on scope exit, even when an ASSERT returns early. Being declared before the handles, it
  // is destroyed after them, so they have let go of the texture by then.
  struct zSPurgeUnusedTextures {
    ~zSPurgeUnusedTextures() { zGetTextureManager().PurgeUnusedAll(true); }
  } purge;
  const auto name = [](zCTResourceRef<zCTexture>& ref) { ref.Set("White"_zl, "UI\\hex.png"_zl); };
  zCTResourceRef<zCTexture> keep;
  name(keep);
  keep.Bind();
  ASSERT_TRUE(keep.IsBound());
  // A plain pointer adds no use, so the count starts at 1 for the bound handle alone.
  const zCTexture* texture = keep.Get();
  ASSERT_EQ(texture->GetUseCount(), 1u);

  zCVhShipHexSpecialAbilitySettings ability;
  name(ability.m_rEnableTex);
  name(ability.m_rDisableTex);
  ability.Register();
  // One use for the test's handle plus one each for the enable and disable pictures.
  EXPECT_EQ(texture->GetUseCount(), 3u);
  ability.Unregister();
  EXPECT_EQ(texture->GetUseCount(), 1u);
  EXPECT_FALSE(ability.m_rEnableTex.IsBound());

  zCVhShipHexSettings settings;
  for (zCTResourceRef<zCTexture>* ref : {&settings.m_rEnableTex, &settings.m_rDisableTex, &settings.m_rShapePicto,
                                         &settings.m_rBuildRestrictionPicto})
    name(*ref);
  for (zCVhShipHexSpecialAbilitySettings* slot : settings.GetAbilitySlots()) {
    name(slot->m_rEnableTex);
    name(slot->m_rDisableTex);
  }
  settings.Register(nullptr);
  // One for the test's handle, four for the settings' own pictures and ten for the five ability
  // slots with two pictures each: 15 in all.
  EXPECT_EQ(texture->GetUseCount(), 1u + 4u + 10u);
  settings.Unregister(nullptr);
  EXPECT_EQ(texture->GetUseCount(), 1u);
  keep.Release();
}

TEST(zVhShipHexSettings, EveryStoredVersionReadsItsOwnLayout) {
  zBuildHexSettingsTestRegistry();
  zCVhShipHexSettings source;
  MakeTurret(source);
  // The turret leaves this member at its default of 1.0, which could not show whether the row was
  // read.
  source.m_fAlimIntensityTarget = 0.5f;
  for (zUInt16 minor = 0; minor <= 45; ++minor) {
    SCOPED_TRACE(minor);
    zCRecordingSerializer loader(false);
    StoredAs(loader, minor);
    // Feeds just the values a file of this minor would hold. If the load took one row too many or
    // too few, the following values would land in the wrong members.
    loader.Feed(Joined(RowsAsVersion(source, minor)));
    zCVhShipHexSettings loaded;
    ASSERT_TRUE(loaded.Serialize(loader));
    // Always saved, after every row older files dropped: the rows before it lined up.
    EXPECT_EQ(loaded.m_fStructurePoint, 250.0f);
    // From here on each check expects the turret's value once the row exists and the default
    // before that. At minor 7 this member has no row and stays 1.0; at 8 it reads 0.5.
    EXPECT_EQ(loaded.m_fAlimIntensityTarget, minor >= 8 ? 0.5f : 1.0f);
    EXPECT_EQ(loaded.m_oSoundOff.m_fVolumeMultiplier, minor >= 12 ? 0.75f : 0.5f);
    EXPECT_EQ(loaded.m_iCategory, minor >= 23 ? 1 : -1);
    EXPECT_EQ(loaded.m_uReputation, minor >= 22 ? 3u : 0u);
    // Build-hex ids older than 38 meant something else.
    EXPECT_EQ(loaded.m_aiBuildHexId[0], minor >= 38 ? 4 : -1);
    EXPECT_EQ(loaded.m_aiBuildHexId[2], minor >= 38 ? 6 : -1);
    // The older ability entries of 22 and 23 become no ability.
    EXPECT_EQ(loaded.m_oReorientAbilitySettings.m_bEnable, minor >= 31);
    // Loading enables abilities but does not list them: the active list is filled by Register.
    EXPECT_TRUE(loaded.m_apActiveAbilities.IsEmpty());
    EXPECT_STREQ(loaded.m_pImpactFx.GetTargetName().GetText(), minor >= 40 ? "fx:impact" : "");
    EXPECT_STREQ(loaded.m_pExplosiveHexFx.GetTargetName().GetText(), minor >= 45 ? "fx:blast" : "");
  }
}

TEST(zVhShipHexSettings, AWrongOrHugeCountFailsWithOneErrorLine) {
  zBuildHexSettingsTestRegistry();
  zCVhShipHexSettings source;
  MakeTurret(source);
  struct Case {
    zUInt16 minor;
    zSz row;
    std::string count;
  };
  // The first value of each row is its count.
  const Case cases[] = {
      {45, "m_aoBuildAbilitySettings", "4000000000"},
      {45, "m_vi2ShipHexExtFreeSpace", "4000000000"},
      {45, "m_vi2ShipHexExtFreeSpace", "not a count"},
      {23, "aoSpecialAbilities", "4000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + c.count);
    auto rows = RowsAsVersion(source, c.minor);
    // Replaces the count and leaves the elements as they were. 4000000000 still fits in 32
    // unsigned bits, so it is a readable number that must be refused for its size, while "not a
    // count" is no number at all.
    rows[RowIndex(c.row)].front() = c.count;
    zCScriptedLoader loader(Joined(rows));
    StoredAs(loader, c.minor);
    zBeginLoadReports(loader);
    // Capturing starts just before the load, so the single newline counted below belongs to the
    // failure itself. Both silence and a chain of follow-up errors would fail the check.
    zCLogCapture log;
    zCVhShipHexSettings loaded;
    EXPECT_FALSE(loaded.Serialize(loader));
    const std::string written = log.Written();
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
  }
}

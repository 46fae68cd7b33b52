/*
 * These tests check that a mission's data and the three kinds of ship object survive being saved
 * and loaded, and that they behave while registered. Most of them fill an object with recognisable
 * values, save it through the test helpers, load the result into a fresh object and compare. Older
 * files are produced either by a helper that writes an earlier version or by editing the saved
 * text, so the defaults for absent fields are checked too. Truncated input has to fail to load.
 * The remaining tests cover the editor commands, the language switch, the cell count and the
 * binding of resources between Register and Unregister.
 */
#include "game/ship/zVhLibraryObjects.h"

#include "common/core/zPropertyEditor.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/files/zLocalTextImport.h"
#include "engine/game/zGameScene.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "reflect/zProgramStartup.h"
#include "zOldVersionFile.h"
#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestResources.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace {

// The values are chosen to be recognisable after a load, so a dropped or swapped field shows up as
// a wrong number or text. Of the thrust values only entry 1 is written; the tests that look at
// entry 0 see a value that did not come from here.
void Fill(zCVhMissionDataGo& mission) {
  mission.m_sGoName = "Delivery"_zl;
  mission.m_uReputationRequirement = 12;
  mission.m_sDebugName = "first delivery"_zl;
  mission.m_lsMissionName.m_sSentenceId = "MISSION_DELIVERY"_zl;
  mission.m_uMissionIndex = 4;
  mission.m_pStartingCommunication.SetTargetName("BigCargoIntro"_zl);
  mission.m_iMissionType = 1;
  mission.m_iCompanyIndex = 2;
  mission.m_afTrackObjThrust[1] = 6.5f;
  mission.m_rMissionLevel.Set("Zt"_zl, "Run.level.zt"_zl);
  mission.m_rBackGroundLevel.Set("Zt"_zl, "Back.level.zt"_zl);
  mission.m_rIntroBackGroundLevel.Set("Zt"_zl, "Intro.level.zt"_zl);
  // The ability has to be added before the next two lines, which index entry 0 of the list.
  mission.UiAddStartingAbility();
  mission.m_vpStartingAbility[0]->m_iHexIndex = 5;
  mission.m_vpStartingAbility[0]->m_uCount = 3;
}

}  // namespace

// Besides the field by field checks, the loaded mission is saved again and the two texts are
// compared, which also catches a difference in a saved field that has no check of its own.
// GetTrackObjThrust(3) shows that an index past the last entry yields 0 and is not read from the
// array.
TEST(zVhMissionDataGo, ARoundTripKeepsEveryFieldAndTheAbilitiesKnowTheirMission) {
  zStartProgramRegistry();
  zCVhMissionDataGo source;
  Fill(source);
  const std::string text = zTestSaveGraphText(source);
  zCVhMissionDataGo loaded;
  ASSERT_TRUE(zTestLoadGraphText(loaded, text)) << text;
  EXPECT_EQ(loaded.m_uReputationRequirement, 12u);
  EXPECT_STREQ(loaded.m_sDebugName.GetText(), "first delivery");
  EXPECT_STREQ(loaded.m_lsMissionName.GetSentenceId().GetText(), "MISSION_DELIVERY");
  EXPECT_EQ(loaded.m_uMissionIndex, 4u);
  EXPECT_STREQ(loaded.m_pStartingCommunication.GetTargetName().GetText(), "BigCargoIntro");
  EXPECT_EQ(loaded.m_iMissionType, 1);
  EXPECT_EQ(loaded.m_iCompanyIndex, 2);
  EXPECT_EQ(loaded.GetTrackObjThrust(1), 6.5f);
  EXPECT_EQ(loaded.GetTrackObjThrust(3), 0.0f) << "an objective past the three has none";
  EXPECT_EQ(loaded.m_rMissionLevel, source.m_rMissionLevel);
  EXPECT_EQ(loaded.m_rBackGroundLevel, source.m_rBackGroundLevel);
  EXPECT_EQ(loaded.m_rIntroBackGroundLevel, source.m_rIntroBackGroundLevel);
  ASSERT_EQ(loaded.m_vpStartingAbility.GetCount(), 1u);
  EXPECT_EQ(loaded.m_vpStartingAbility[0]->m_iHexIndex, 5);
  // The owner has to be the mission that was loaded, so the back pointer is set up on loading and
  // does not lead to the source.
  EXPECT_EQ(loaded.m_vpStartingAbility[0]->m_pOwner, &loaded);
  EXPECT_EQ(zTestSaveGraphText(loaded), text);
}

// An old file holds five objective values where the mission now keeps three. Entries 0, 2 and 4 of
// the file become entries 0, 1 and 2, so 11, 12, 13, 14, 15 load as 11, 13, 15.
TEST(zVhMissionDataGo, Version7KeepsEveryOtherOfItsFiveObjectiveValues) {
  zStartProgramRegistry();
  zCVhMissionDataGo source;
  Fill(source);
  std::string text = zSaveAsVersion(source, 7, true);
  // The writer wrote the five values of a file that held none; the test's own go in their place.
  const char* values[] = {"11.000000", "12.000000", "13.000000", "14.000000", "15.000000"};
  // Each pass overwrites only what stands between the equals sign and the end of the line. The
  // name is 26 characters long, so with a match at position 100 the value starts at 126 and the
  // replacement stops just before the line break, leaving the line structure intact.
  for (int i = 0; i < 5; ++i) {
    const std::string name = "float|afTrackObjThrust[" + std::to_string(i) + "]=";
    const size_t at = text.find(name);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at + name.size(), text.find('\n', at) - at - name.size(), values[i]);
  }
  zCVhMissionDataGo loaded;
  ASSERT_TRUE(zTestLoadGraphText(loaded, text)) << text;
  EXPECT_EQ(loaded.GetTrackObjThrust(0), 11.0f);
  EXPECT_EQ(loaded.GetTrackObjThrust(1), 13.0f);
  EXPECT_EQ(loaded.GetTrackObjThrust(2), 15.0f);
  // The source had mission type 1, so -1 shows that the field was not taken from this version's
  // file.
  EXPECT_EQ(loaded.m_iMissionType, -1) << "from 10 only";
  ASSERT_EQ(loaded.m_vpStartingAbility.GetCount(), 1u);
}

// The oldest layout carries few of the fields that Fill sets. What it does carry must arrive
// unchanged, and the rest must be left at the values of an unloaded mission: empty texts, index 0,
// type -1, no abilities.
TEST(zVhMissionDataGo, Version1KeepsOnlyTheReputationTheCompanyAndTheTwoLevels) {
  zStartProgramRegistry();
  zCVhMissionDataGo source;
  Fill(source);
  const std::string text = zSaveAsVersion(source, 1, true);
  EXPECT_NE(text.find("uTemp"), std::string::npos) << "files before 1.4 carry two counters";
  zCVhMissionDataGo loaded;
  ASSERT_TRUE(zTestLoadGraphText(loaded, text)) << text;
  EXPECT_EQ(loaded.m_uReputationRequirement, 12u);
  EXPECT_EQ(loaded.m_iCompanyIndex, 2);
  EXPECT_EQ(loaded.m_rMissionLevel, source.m_rMissionLevel);
  EXPECT_EQ(loaded.m_rBackGroundLevel, source.m_rBackGroundLevel);
  EXPECT_TRUE(loaded.m_rIntroBackGroundLevel.IsNull());
  EXPECT_TRUE(loaded.m_sDebugName.IsEmpty());
  EXPECT_TRUE(loaded.m_lsMissionName.GetSentenceId().IsEmpty());
  EXPECT_EQ(loaded.m_uMissionIndex, 0u);
  EXPECT_EQ(loaded.m_iMissionType, -1);
  EXPECT_EQ(loaded.GetTrackObjThrust(0), 3.0f);
  EXPECT_EQ(loaded.m_vpStartingAbility.GetCount(), 0u);
}

// The mission is filled first, so that the saved text also has an ability and level references in
// which a cut can fall.
TEST(zVhMissionDataGo, EveryCutFailsWithOneErrorLine) {
  zStartProgramRegistry();
  zCVhMissionDataGo source;
  Fill(source);
  zExpectEveryCutFailsWithOneErrorLine(source, 3);
}

// The delete command ends in the ability's own destruction: nothing may touch it afterwards (the
// sanitizer build would see it).
namespace {

// Counts the notifications that the property editor's current panel receives, so the test can tell
// that a command reports exactly once.
struct zSCountingPanel : zIPropertyPanel {
  void MarkChanged() override { ++changes; }
  void Refresh() override { ++refreshes; }
  int changes = 0, refreshes = 0;
};

}  // namespace

TEST(zVhMissionDataGo, AddingThenDeletingAStartingAbilityLeavesTheListAsBefore) {
  zStartProgramRegistry();
  zCVhMissionDataGo mission;
  mission.UiAddStartingAbility();  // no panel outside the editor: nothing to tell
  // The address is kept to prove that deleting the second entry leaves the first one the same
  // object, not a copy of it.
  zCVhMissionStartingAbility* first = mission.m_vpStartingAbility[0];
  zSCountingPanel panel;
  zCPropertyEditor::SetCurrentPanel(&panel);
  mission.UiAddStartingAbility();
  ASSERT_EQ(mission.m_vpStartingAbility.GetCount(), 2u);
  EXPECT_EQ(mission.m_vpStartingAbility[1]->m_pOwner, &mission);
  // The command is called on the entry that it destroys. From here on the test goes through the
  // list and the first entry only.
  mission.m_vpStartingAbility[1]->UiDeleteStartingAbility();
  ASSERT_EQ(mission.m_vpStartingAbility.GetCount(), 1u);
  EXPECT_EQ(mission.m_vpStartingAbility[0], first);
  EXPECT_EQ(first->m_pOwner, &mission);
  // One call comes from the second add and one from the delete. The first add happened before the
  // panel was set and is not counted.
  EXPECT_EQ(panel.refreshes, 2);
  EXPECT_EQ(panel.changes, 2);

  zCVhMissionStartingAbility stray;  // of no mission: deleting it does nothing
  EXPECT_FALSE(mission.RemoveStartingAbility(&stray));
  EXPECT_EQ(panel.refreshes, 2);
  // The panel lives on this function's stack, so the editor must forget it before the function
  // returns, or a later command would call through a dangling pointer.
  zCPropertyEditor::SetCurrentPanel(nullptr);
}

// While registered, the mission's name follows the language of its text group; afterwards it no
// longer listens.
TEST(zVhMissionDataGo, TheMissionNameFollowsALanguageSwitchWhileRegistered) {
  zStartProgramRegistry();
  // The engine gives the text tables their manager at start.
  if (!zGetResourceLoader(zCLocalText::GetStaticMetaClass())) zAddResourceManagerAttribute(zGetLocalTextManager());
  // Language 0 is in force at first, which is why the name reads "Delivery", the text of column 0,
  // before the switch.
  const zCTestHook<zUInt32> english{&zSetLocalTextCurrentLanguage, &zGetLocalTextCurrentLanguage, 0u};
  zTestFolder root;
  std::filesystem::create_directories(root / "Text");
  std::filesystem::create_directories(root / "_Cooking/Text");
  zTestFolder::Write(root / "Text/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
  // The workbook itself holds only the word "source". The sentences checked below can therefore
  // come only from the compiled table written under _Cooking.
  zTestFolder::Write(root / "Text/Missions.xls", "source");
  zCLocalTextTable table;
  table.AddRows(1);
  // Row 0 gets its id, its raw text and one sentence for each of the languages 0 and 1. Every cell
  // is stored in both a narrow and a wide form.
  for (const auto& [column, text] : {std::pair{zLOCAL_TEXT_COLUMN_ID, "MISSION_DELIVERY"},
                                     std::pair{zLOCAL_TEXT_COLUMN_RAW, "MISSION_DELIVERY"},
                                     std::pair{0u, "Delivery"}, std::pair{1u, "Livraison"}}) {
    zCStringW wide;
    wide.Assign(zCStringView::FromSz(text));
    zAddLocalTextCell(table, 0, column, zCStringView::FromSz(text), wide);
  }
  zCleanLocalTextTable(table);
  // The compiled file is named after the workbook with ".LocalText.gen" added. This is the test's
  // only fatal check, and it comes before the data root is changed, so a failure here leaves the
  // root as it was.
  ASSERT_TRUE(zWriteCompiledLocalText(table, zCStringView::FromSz((root / "_Cooking/Text/Missions.xls.LocalText.gen").c_str())));
  const zCString previousRoot = zGetDataRoot();
  // The root has to point at the temporary folder before the scan, so that its Text archive is the
  // one found.
  zSetDataRoot(zCStringView::FromSz(root.Path().c_str()));
  zScanArchiveFolders(zEmptyViewA);
  zAddLocalTextGroup("SYS"_zl);

  zCVhMissionDataGo mission;
  mission.m_lsMissionName.m_oTable.Set("Text"_zl, "Missions.xls"_zl);
  // Index 0 and the id name the same row, the only one in the table written above.
  mission.m_lsMissionName.m_iSentenceIndex = 0;
  mission.m_lsMissionName.m_sSentenceId = "MISSION_DELIVERY"_zl;
  mission.Register();
  EXPECT_STREQ(mission.GetMissionName().GetText().GetText(), "Delivery");
  // The group changes to language 1 without a new Register, so the mission itself must pick up the
  // other column.
  zSetLocalTextGroupLanguage(1, "SYS"_zl);
  EXPECT_STREQ(mission.GetMissionName().GetText().GetText(), "Livraison");
  mission.Unregister();
  EXPECT_FALSE(mission.m_lsMissionName.m_oTable.IsBound()) << "unregistered, the name no longer holds its table";

  // Resources and text groups are dropped while the root still names the temporary folder; the
  // earlier root comes back last.
  zTestResetResources();
  zDestroyLocalTextGroups();
  zSetDataRoot(previousRoot);
}

// The outline radius is saved from 1.2 on; a 1.1 file keeps the default.
TEST(zVhShipGo, TheOutlineRadiusRoundTripsAndA11FileKeepsTheDefault) {
  zStartProgramRegistry();
  zIVhShipGo source;
  source.m_sGoName = "Hauler"_zl;
  source.m_fUiShapeRadius = 4.5f;
  const std::string text = zTestSaveText(source);
  // The saved text writes floats with six decimals, so the search string has to spell 4.5 as
  // 4.500000.
  const std::string line = "float|m_fUiShapeRadius=4.500000\n";
  const size_t at = text.find(line);
  ASSERT_NE(at, std::string::npos) << text;
  zIVhShipGo loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text));
  EXPECT_EQ(loaded.m_fUiShapeRadius, 4.5f);

  std::string old = text;
  // Removes the whole line, including whatever stands before the match on it. With line breaks at
  // 99 and 130, the erase starts at 100 and takes 31 characters, the closing break included.
  old.erase(old.rfind('\n', at) + 1, old.find('\n', at) - old.rfind('\n', at));
  const size_t version = old.find("zIVhShipGo[4188369](1.2)");
  ASSERT_NE(version, std::string::npos) << old;
  // The version stamp is 24 characters long in both forms, so the replacement changes one digit
  // and shifts nothing after it.
  old.replace(version, 24, "zIVhShipGo[4188369](1.1)");
  zIVhShipGo older;
  ASSERT_TRUE(zTestLoadText(older, old)) << old;
  EXPECT_STREQ(older.m_sGoName.GetText(), "Hauler");
  EXPECT_EQ(older.m_fUiShapeRadius, 10.0f);
}

namespace {

// A design whose every kind-specific member differs from its default, with a 2 x 1 layout.
void FillDesign(zCVhShipSettings& design) {
  // In a 2 x 1 grid, cell (1, 0) is entry 1 of the cell array, which is where ExpectDesignKept
  // looks for the 3.
  design.m_oShipShape.m_oGrid.SetSize(zCUInt2(2, 1));
  design.m_oShipShape.m_oGrid.GetCell(1, 0).m_iHexLibraryIndex = 3;
  design.m_lsShipName.m_sSentenceId = "SHIP_HAULER"_zl;
  design.m_fShipThrustForce = 7.5f;
  design.m_rEnableTex.Set(">DYN"_zl, "ship enabled"_zl);
}

// A template, because each kind holds its design in a member of its own settings type. The radius
// of 3 is not set by FillDesign; the caller sets it on the object.
template <class T>
void ExpectDesignKept(const T& loaded) {
  EXPECT_EQ(loaded.m_oShipSettings.m_oShipShape.m_oGrid.m_u2Size, zCUInt2(2, 1));
  EXPECT_EQ(loaded.m_oShipSettings.m_oShipShape.m_oGrid.m_aoCells[1].m_iHexLibraryIndex, 3);
  EXPECT_STREQ(loaded.m_oShipSettings.m_lsShipName.GetSentenceId().GetText(), "SHIP_HAULER");
  EXPECT_EQ(loaded.m_oShipSettings.m_fShipThrustForce, 7.5f);
  // The base's settings pointer must lead to the design inside the loaded object itself, not to
  // the source's.
  EXPECT_EQ(loaded.m_pSettings, &loaded.m_oShipSettings);
  EXPECT_EQ(loaded.m_fUiShapeRadius, 3.0f);
}

}  // namespace

TEST(zVhShipGo, TheThreeKindsRoundTripWithTheirDesignsInBothFormats) {
  zStartProgramRegistry();
  zCVhAIShipGo ai;
  zCVhPlayerShipGo player;
  zCVhStationShipGo station;
  // The shared part is filled through the base pointer m_pSettings, which must already lead to
  // each kind's own design after construction. The members that only one kind has are set
  // separately below.
  for (zIVhShipGo* go : std::initializer_list<zIVhShipGo*>{&ai, &player, &station}) {
    FillDesign(*go->m_pSettings);
    go->m_fUiShapeRadius = 3.0f;
  }
  ai.m_oShipSettings.m_fNormalSpeed = 4.25f;
  ai.m_oShipSettings.m_bBoardingShip = true;
  player.m_oShipSettings.m_fBrakingDist = 12.0f;
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhAIShipGo ai2;
    ASSERT_TRUE(format.pfnLoad(ai2, format.pfnSave(ai)));
    ExpectDesignKept(ai2);
    EXPECT_EQ(ai2.m_oShipSettings.m_fNormalSpeed, 4.25f);
    EXPECT_TRUE(ai2.m_oShipSettings.m_bBoardingShip);
    zCVhPlayerShipGo player2;
    ASSERT_TRUE(format.pfnLoad(player2, format.pfnSave(player)));
    ExpectDesignKept(player2);
    EXPECT_EQ(player2.m_oShipSettings.m_fBrakingDist, 12.0f);
    zCVhStationShipGo station2;
    ASSERT_TRUE(format.pfnLoad(station2, format.pfnSave(station)));
    ExpectDesignKept(station2);
  }
  const std::string text = zTestSaveText(ai);
  EXPECT_NE(text.find("m_oShipSettings"), std::string::npos) << text;
  EXPECT_NE(text.find("zCVhAIShipGo[1887825](1.1)"), std::string::npos) << text;
  EXPECT_NE(zTestSaveText(station).find("zCVhStationShipGo[1881725](1.0)"), std::string::npos);
}

// The same edit as for the bare base object, but here the design follows the base's data. If the
// reader still expected the radius line, it would lose its place and the ship's mass would not
// arrive.
TEST(zVhShipGo, AKindSavedAtMinorOneOfTheBaseKeepsTheDefaultRadius) {
  zStartProgramRegistry();
  zCVhPlayerShipGo source;
  source.m_fUiShapeRadius = 4.5f;
  source.m_oShipSettings.m_fShipMass = 3.0f;
  std::string old = zTestSaveText(source);
  const std::string line = "float|m_fUiShapeRadius=4.500000\n";
  const size_t at = old.find(line);
  ASSERT_NE(at, std::string::npos) << old;
  old.erase(old.rfind('\n', at) + 1, old.find('\n', at) - old.rfind('\n', at));
  const size_t version = old.find("zIVhShipGo[4188369](1.2)");
  ASSERT_NE(version, std::string::npos) << old;
  old.replace(version, 24, "zIVhShipGo[4188369](1.1)");
  zCVhPlayerShipGo older;
  ASSERT_TRUE(zTestLoadText(older, old)) << old;
  EXPECT_EQ(older.m_fUiShapeRadius, 10.0f);
  EXPECT_EQ(older.m_oShipSettings.m_fShipMass, 3.0f) << "the design after the base still reads";
}

// Text is cut at every seventh length to keep the loop short, and binary data at every length
// below the full one. The text loop stops short of the cut that would lack only the final
// character.
TEST(zVhShipGo, EveryCutOfAShipObjectFailsAndANewerVersionDoesNotCrash) {
  zStartProgramRegistry();
  zCVhStationShipGo station;
  FillDesign(station.m_oShipSettings);
  const std::string text = zTestSaveText(station);
  for (size_t cut = 0; cut + 1 < text.size(); cut += 7) {
    zCVhStationShipGo loaded;
    // The failing loads write to the error stream. Each capture has to be ended before the next
    // one starts, since googletest allows only one at a time.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadText(loaded, text.substr(0, cut))) << cut;
    testing::internal::GetCapturedStderr();
  }
  const std::string bytes = zTestSaveBinary(station);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    zCVhStationShipGo loaded;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadBinary(loaded, bytes.substr(0, cut))) << cut;
    testing::internal::GetCapturedStderr();
  }
  // A version from a later program: the reflection layer's rule decides, without a crash.
  std::string newer = text;
  const size_t version = newer.find("zCVhStationShipGo[1881725](1.0)");
  ASSERT_NE(version, std::string::npos);
  newer.replace(version, 31, "zCVhStationShipGo[1881725](1.9)");
  zCVhStationShipGo loaded;
  testing::internal::CaptureStderr();
  // The result is deliberately not checked: reaching the end of the test is what counts.
  zTestLoadText(loaded, newer);
  testing::internal::GetCapturedStderr();
}

TEST(zVhShipGo, TheHexCellAspectCountsTheDesignsCellsAndTheCopyIsRefused) {
  zStartProgramRegistry();
  zCVhAIShipGo ship;
  EXPECT_EQ(ship.GetHexCellCount(), 0u) << "an empty layout";
  ship.m_oShipSettings.m_oShipShape.m_oGrid.SetSize(zCUInt2(3, 2));
  EXPECT_EQ(ship.GetHexCellCount(), 6u);
  EXPECT_EQ(ship.GetHexShape(), &ship.m_oShipSettings.m_oShipShape);
  EXPECT_EQ(ship.Ui_GetSettings(), &ship.m_oShipSettings);
  // A plain base object has no design, so both the method and the aspect have to answer 0 without
  // one.
  zIVhShipGo bare;
  EXPECT_EQ(bare.GetHexCellCount(), 0u);
  // The editor asks the aspect, not the object: its count is the design's width x height.
  zCMetaAspect* cells = nullptr;
  // The aspect is looked up by name in the class description, the way generic code reaches it. It
  // belongs to zIVhShipGo, so the ship is passed as that base below.
  for (zCMetaAspect* aspect : zIVhShipGo::GetStaticMetaClass()->GetAspects())
    if (aspect->GetName() == "HexCell"_zl) cells = aspect;
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(cells->GetElementCount(static_cast<const zIVhShipGo*>(&ship)), 6);
  EXPECT_EQ(cells->GetElementCount(&bare), 0) << "no design";
  ship.m_oShipSettings.m_oShipShape.m_oGrid.SetSize(zCUInt2(4, 5));
  EXPECT_EQ(cells->GetElementCount(static_cast<const zIVhShipGo*>(&ship)), 20) << "a resized design is counted anew";
  for (zCMetaClass* meta : {zCVhAIShipGo::GetStaticMetaClass(), zCVhPlayerShipGo::GetStaticMetaClass(),
                            zCVhStationShipGo::GetStaticMetaClass()}) {
    SCOPED_TRACE(meta->GetName().GetText());
    // The copy is refused, so the block never holds an object: it is given back with Free and no
    // destructor is run.
    void* memory = meta->Alloc();
    EXPECT_EQ(meta->CopyConstruct(memory, &ship), nullptr);
    meta->Free(memory);
  }
}

TEST(zVhShipGo, RegisteringAcquiresTheDesignsResourcesAndUnregisteringReleasesThem) {
  zStartProgramRegistry();
  // The static makes the texture manager get added just once, even if the test is repeated in one
  // process.
  static const bool s_bTextures = (zAddResourceManagerAttribute(zGetTextureManager()), true);
  (void)s_bTextures;
  // This separate reference keeps the texture alive for the whole test, so its use count can be
  // read before the ship is registered and after it is unregistered.
  zCTResourceRef<zCTexture> held(">DYN"_zl, "station picture"_zl);
  held.Bind();
  ASSERT_TRUE(held.IsBound());
  const zUInt before = held.Get()->GetUseCount();
  zCGameScene scene;
  zCVhStationShipGo station;
  station.m_oShipSettings.m_rEnableTex.Set(">DYN"_zl, "station picture"_zl);
  station.m_oShipSettings.m_rDisableTex.Set(">DYN"_zl, "station disabled"_zl);
  // The start position is set before registering, since the node created there is expected to
  // stand at it.
  station.m_v3InitPos = zCVec3(4.0f, 0.0f, -2.0f);
  scene.AddObject(&station);
  station.Register();
  station.PostRegister();
  EXPECT_EQ(station.m_oShipSettings.m_pOwner, &station);
  EXPECT_TRUE(station.m_oShipSettings.m_rEnableTex.IsBound());
  EXPECT_TRUE(station.m_oShipSettings.m_rDisableTex.IsBound());
  ASSERT_NE(station.m_pNode, nullptr);
  EXPECT_EQ(station.m_pNode->GetPosition(), zCVec3(4.0f, 0.0f, -2.0f));
  EXPECT_EQ(station.m_oHexNode.m_pRootOwner, &station);
  station.SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(station.m_pNode->GetPosition(), zCVec3(1.0f, 2.0f, 3.0f)) << "the node follows";

  station.Unregister();
  EXPECT_EQ(station.m_pNode, nullptr);
  EXPECT_EQ(station.m_oHexNode.m_pRootOwner, nullptr);
  EXPECT_EQ(station.m_oShipSettings.m_pOwner, nullptr);
  EXPECT_FALSE(station.m_oShipSettings.m_rEnableTex.IsBound());
  EXPECT_FALSE(station.m_oShipSettings.m_rDisableTex.IsBound());
  // A count below the starting one would mean that the ship released the shared texture more often
  // than it acquired it.
  EXPECT_EQ(held.Get()->GetUseCount(), before) << "nothing let go twice";
  // The ship is declared after the scene and so is destroyed first. Emptying the list keeps the
  // scene from holding a pointer to a dead object.
  scene.m_vpObjects.Clear();
}

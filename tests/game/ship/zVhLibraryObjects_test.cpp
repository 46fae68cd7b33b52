#include "game/ship/zVhLibraryObjects.h"

#include "common/core/zPropertyEditor.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/files/zLocalTextImport.h"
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
  mission.UiAddStartingAbility();
  mission.m_vpStartingAbility[0]->m_iHexIndex = 5;
  mission.m_vpStartingAbility[0]->m_uCount = 3;
}

}  // namespace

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
  EXPECT_EQ(loaded.m_vpStartingAbility[0]->m_pOwner, &loaded);
  EXPECT_EQ(zTestSaveGraphText(loaded), text);
}

TEST(zVhMissionDataGo, Version7KeepsEveryOtherOfItsFiveObjectiveValues) {
  zStartProgramRegistry();
  zCVhMissionDataGo source;
  Fill(source);
  std::string text = zSaveAsVersion(source, 7, true);
  // The writer wrote the five values of a file that held none; the test's own go in their place.
  const char* values[] = {"11.000000", "12.000000", "13.000000", "14.000000", "15.000000"};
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
  EXPECT_EQ(loaded.m_iMissionType, -1) << "from 10 only";
  ASSERT_EQ(loaded.m_vpStartingAbility.GetCount(), 1u);
}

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

TEST(zVhMissionDataGo, EveryCutFailsWithOneErrorLine) {
  zStartProgramRegistry();
  zCVhMissionDataGo source;
  Fill(source);
  zExpectEveryCutFailsWithOneErrorLine(source, 3);
}

// The delete command ends in the ability's own destruction: nothing may touch it afterwards (the
// sanitizer build would see it).
namespace {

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
  zCVhMissionStartingAbility* first = mission.m_vpStartingAbility[0];
  zSCountingPanel panel;
  zCPropertyEditor::SetCurrentPanel(&panel);
  mission.UiAddStartingAbility();
  ASSERT_EQ(mission.m_vpStartingAbility.GetCount(), 2u);
  EXPECT_EQ(mission.m_vpStartingAbility[1]->m_pOwner, &mission);
  mission.m_vpStartingAbility[1]->UiDeleteStartingAbility();
  ASSERT_EQ(mission.m_vpStartingAbility.GetCount(), 1u);
  EXPECT_EQ(mission.m_vpStartingAbility[0], first);
  EXPECT_EQ(first->m_pOwner, &mission);
  EXPECT_EQ(panel.refreshes, 2);
  EXPECT_EQ(panel.changes, 2);

  zCVhMissionStartingAbility stray;  // of no mission: deleting it does nothing
  EXPECT_FALSE(mission.RemoveStartingAbility(&stray));
  EXPECT_EQ(panel.refreshes, 2);
  zCPropertyEditor::SetCurrentPanel(nullptr);
}

// While registered, the mission's name follows the language of its text group; afterwards it no
// longer listens.
TEST(zVhMissionDataGo, TheMissionNameFollowsALanguageSwitchWhileRegistered) {
  zStartProgramRegistry();
  // The engine gives the text tables their manager at start.
  if (!zGetResourceLoader(zCLocalText::GetStaticMetaClass())) zAddResourceManagerAttribute(zGetLocalTextManager());
  const zCTestHook<zFnCurrentLanguage> english{&zSetLocalTextCurrentLanguageGetter, [] { return zUInt32(0); }};
  zTestFolder root;
  std::filesystem::create_directories(root / "Text");
  std::filesystem::create_directories(root / "_Cooking/Text");
  zTestFolder::Write(root / "Text/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
  zTestFolder::Write(root / "Text/Missions.xls", "source");
  zCLocalTextTable table;
  table.AddRows(1);
  for (const auto& [column, text] : {std::pair{zLOCAL_TEXT_COLUMN_ID, "MISSION_DELIVERY"},
                                     std::pair{zLOCAL_TEXT_COLUMN_RAW, "MISSION_DELIVERY"},
                                     std::pair{0u, "Delivery"}, std::pair{1u, "Livraison"}}) {
    zCStringW wide;
    wide.Assign(zCStringView::FromSz(text));
    zAddLocalTextCell(table, 0, column, zCStringView::FromSz(text), wide);
  }
  zCleanLocalTextTable(table);
  ASSERT_TRUE(zWriteCompiledLocalText(table, zCStringView::FromSz((root / "_Cooking/Text/Missions.xls.LocalText.gen").c_str())));
  const zCString previousRoot = zGetDataRoot();
  zSetDataRoot(zCStringView::FromSz(root.Path().c_str()));
  zScanArchiveFolders(zEmptyViewA);
  zAddLocalTextGroup("SYS"_zl);

  zCVhMissionDataGo mission;
  mission.m_lsMissionName.m_oTable.Set("Text"_zl, "Missions.xls"_zl);
  mission.m_lsMissionName.m_iSentenceIndex = 0;
  mission.m_lsMissionName.m_sSentenceId = "MISSION_DELIVERY"_zl;
  mission.Register();
  EXPECT_STREQ(mission.GetMissionName().GetText().GetText(), "Delivery");
  zSetLocalTextGroupLanguage(1, "SYS"_zl);
  EXPECT_STREQ(mission.GetMissionName().GetText().GetText(), "Livraison");
  mission.Unregister();
  EXPECT_FALSE(mission.m_lsMissionName.m_oTable.IsBound()) << "unregistered, the name no longer holds its table";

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
  const std::string line = "float|m_fUiShapeRadius=4.500000\n";
  const size_t at = text.find(line);
  ASSERT_NE(at, std::string::npos) << text;
  zIVhShipGo loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text));
  EXPECT_EQ(loaded.m_fUiShapeRadius, 4.5f);

  std::string old = text;
  old.erase(old.rfind('\n', at) + 1, old.find('\n', at) - old.rfind('\n', at));
  const size_t version = old.find("zIVhShipGo[4188369](1.2)");
  ASSERT_NE(version, std::string::npos) << old;
  old.replace(version, 24, "zIVhShipGo[4188369](1.1)");
  zIVhShipGo older;
  ASSERT_TRUE(zTestLoadText(older, old)) << old;
  EXPECT_STREQ(older.m_sGoName.GetText(), "Hauler");
  EXPECT_EQ(older.m_fUiShapeRadius, 10.0f);
}

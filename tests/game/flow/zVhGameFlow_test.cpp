// The game's states on a real stack, headless: the root's start-up, the main menu's pushes and what
// each closing state leaves the state below to do, frame by frame through the game's update.

#include "common/reflection/zMetaClass.h"
#include "engine/app/zFrameStep.h"
#include "engine/app/zLanguage.h"
#include "engine/app/zStoreLayer.h"
#include "game/flow/zVhCampaignGs.h"
#include "game/flow/zVhDialogStates.h"
#include "game/flow/zVhGame.h"
#include "game/records/zVhLocalSettings.h"
#include "game/flow/zVhLogoGs.h"
#include "game/flow/zVhMainMenuGs.h"
#include "game/flow/zVhPauseMenuGs.h"
#include "game/flow/zVhRootGs.h"
#include "game/flow/zVhRunGs.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "platform/store/zstoreApi.h"
#include "game/records/zRecordsTestSupport.h"
#include "zTestStore.h"
#include "zVhTestKeys.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The loading screens pad their load with the loop's sleep; the test's clock moves only by it.
zUInt64 g_uFlowNow = 0;
zUInt64 FlowTestClock() { return g_uFlowNow; }
void FlowTestSleep(zUInt32 uMilliseconds) { g_uFlowNow += zUInt64(uMilliseconds) * 1000; }

}  // namespace

class zVhGameFlow : public zVhKeyTest {
 protected:
  void SetUp() override {
    m_pfnClock = zSetFrameClock(&FlowTestClock);
    m_pfnSleep = zSetFrameSleep(&FlowTestSleep);
  }
  void TearDown() override {
    m_oGame.PopAllStates(&kZeroTimePair);
    zSetFrameClock(m_pfnClock);
    zSetFrameSleep(m_pfnSleep);
    zVhKeyTest::TearDown();
  }

  zCVhRootGs& Start(bool bShowLogos = false) {
    auto* root = static_cast<zCVhRootGs*>(zNewInstance(*zCVhRootGs::GetStaticMetaClass()));
    root->m_bShowLogos = bShowLogos;
    m_oGame.PushState(&kZeroTimePair, root);
    return *root;
  }
  // One frame of the game; keys pressed for it went down in it.
  bool Frame(zFloat fDt = 0.1f) {
    m_fTime += fDt;
    const zSTimePair time{fDt, m_fTime};
    const bool bRunning = m_oGame.Update(&time);
    for (zInt32 iKey : {zKEY_ESCAPE, zKEY_SPACE, zKEY_MOUSE_LEFT}) zGetInputModule()->GetKey(iKey).m_bWentDown = 0;
    return bRunning;
  }
  // Frames until the top state is of that class; null when it never comes.
  template <class T>
  T* FramesUntil(int iMaxFrames = 20) {
    for (int i = 0; i < iMaxFrames; ++i) {
      if (auto* p = dynamic_cast<T*>(m_oGame.GetTopState())) return p;
      Frame();
    }
    return dynamic_cast<T*>(m_oGame.GetTopState());
  }
  template <class T>
  T* State(zInt32 i) const {
    return i < m_oGame.GetStateCount() ? dynamic_cast<T*>(m_oGame.GetState(i)) : nullptr;
  }
  zCVhMainMenuGs* Menu() const { return State<zCVhMainMenuGs>(1); }
  // The menu's profile prompt answered with the name.
  void CreateProfile(const char* name) {
    auto* prompt = FramesUntil<zCVhGetPlayerNameGs>();
    ASSERT_NE(prompt, nullptr);
    prompt->m_sName = zCStringView::FromSz(name);
    prompt->Confirm();
    Frame();
  }

  zCFlowSaveRoot m_oSaves;
  zCVhGame m_oGame;
  zFloat m_fTime = 0.0f;
  zFnFrameClock m_pfnClock = nullptr;
  zFnFrameSleep m_pfnSleep = nullptr;
};

TEST_F(zVhGameFlow, WithoutLogosTheRootLoadsThenPushesTheMainMenuAndMakesTheSaveFolders) {
  zCVhRootGs& root = Start();
  EXPECT_TRUE(root.IsPhase(&zCVhRootGs::LoadMenuLevels));
  EXPECT_TRUE(std::filesystem::is_directory(m_oSaves.PlayerFolder()));
  ASSERT_NE(FramesUntil<zCVhGetPlayerNameGs>(), nullptr) << "no profile yet: the menu asks for a name at once";
  EXPECT_TRUE(root.IsPhase(&zCVhRootGs::ReturnToMainMenu));
  ASSERT_NE(Menu(), nullptr);
  EXPECT_EQ(zGetRootGameScene(*m_oGame.GetTopState()), &root.GetScene());
  EXPECT_EQ(State<zCVhLogoGs>(1), nullptr);
}

TEST_F(zVhGameFlow, WithLogosTheLogoShowsFirstAndEscapeOrTheClickOrThreeSecondsEndIt) {
  struct {
    const char* what;
    zInt32 iKey;  // pressed on the second logo frame, or none
    int iLogoFrames;  // frames of 0.1 s the logo lasts
  } cases[] = {{"time", -1, 30}, {"Escape", zKEY_ESCAPE, 2}, {"left button", zKEY_MOUSE_LEFT, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zCVhRootGs& root = Start(true);
    Frame();
    ASSERT_NE(dynamic_cast<zCVhLogoGs*>(m_oGame.GetTopState()), nullptr) << "pushed on the root's first update";
    int frames = 1;
    for (; frames < 40 && dynamic_cast<zCVhLogoGs*>(m_oGame.GetTopState()); ++frames) {
      if (frames == 1 && c.iKey >= 0) Press(c.iKey, true);
      Frame();
      if (c.iKey >= 0) Press(c.iKey, false);
    }
    EXPECT_NEAR(frames, c.iLogoFrames + 1, 1);
    EXPECT_TRUE(root.IsPhase(&zCVhRootGs::LoadMenuLevels)) << "the loading starts once the logo is gone";
    m_oGame.PopAllStates(&kZeroTimePair);
  }
}

TEST_F(zVhGameFlow, ClosingTheMainMenuClosesTheRootAndEndsTheGame) {
  Start();
  CreateProfile("Ada");
  ASSERT_EQ(m_oGame.GetTopState(), Menu());
  Menu()->RequestClose();
  EXPECT_FALSE(Frame()) << "the stack is empty";
  EXPECT_EQ(m_oGame.GetStateCount(), 0);
}

TEST_F(zVhGameFlow, AProfilePromptCreatesOnlyWhenConfirmedAndEscapeCancelsIt) {
  Start();
  auto* prompt = FramesUntil<zCVhGetPlayerNameGs>();
  ASSERT_NE(prompt, nullptr);
  prompt->m_sName = "Typed"_zl;
  Press(zKEY_ESCAPE, true);
  Frame();
  Press(zKEY_ESCAPE, false);
  EXPECT_EQ(Menu()->m_apProfiles.GetCount(), 0u) << "cancelled: nothing made";
  // The next frame without Escape asks again; the confirmed prompt makes, saves and selects.
  CreateProfile("Ada");
  ASSERT_EQ(Menu()->m_apProfiles.GetCount(), 1u);
  EXPECT_EQ(Menu()->m_iSelectedProfile, 0);
  EXPECT_STREQ(Menu()->GetProfile(0)->GetName().GetText(), "Ada");
  EXPECT_TRUE(std::filesystem::exists(m_oSaves.PlayerFolder() + "Ada.sav"));
  EXPECT_EQ(m_oGame.GetTopState(), Menu());
}

TEST_F(zVhGameFlow, AConfirmedMessageDeletesThePendingProfileAndTheLastOneLeavesNoSelection) {
  Start();
  CreateProfile("Ada");
  zCVhMainMenuGs* menu = Menu();
  menu->OpenDeleteMessage(0);
  auto* message = dynamic_cast<zCVhMessageGs*>(m_oGame.GetTopState());
  ASSERT_NE(message, nullptr);
  message->Answer(false);
  Frame();
  EXPECT_EQ(menu->m_apProfiles.GetCount(), 1u) << "not confirmed: kept";
  menu->OpenDeleteMessage(0);
  dynamic_cast<zCVhMessageGs*>(m_oGame.GetTopState())->Answer(true);
  Frame();
  EXPECT_EQ(menu->m_apProfiles.GetCount(), 0u);
  EXPECT_EQ(menu->m_iSelectedProfile, -1);
  EXPECT_FALSE(std::filesystem::exists(m_oSaves.PlayerFolder() + "Ada.sav"));
  EXPECT_NE(FramesUntil<zCVhGetPlayerNameGs>(2), nullptr) << "the main phase asks for a name again";
}

TEST_F(zVhGameFlow, TheCreditsRunFromTheMenuAndSpaceScrollsThemTenTimesFaster) {
  Start();
  CreateProfile("Ada");
  zCVhMainMenuGs* menu = Menu();
  menu->OpenCredits();
  EXPECT_TRUE(menu->IsPhase(&zCVhMainMenuGs::CreditsPhase));
  auto* credits = dynamic_cast<zCVhCreditsGs*>(m_oGame.GetTopState());
  ASSERT_NE(credits, nullptr);
  Frame(1.0f);
  EXPECT_NEAR(credits->m_fScrollPosition, 0.01f, 1e-6f);
  Press(zKEY_SPACE, true);
  Frame(1.0f);
  EXPECT_NEAR(credits->m_fScrollPosition, 0.11f, 1e-6f);
  Frame(9.0f);  // past the end: clamped to 1, and they close
  Press(zKEY_SPACE, false);
  EXPECT_EQ(m_oGame.GetTopState(), menu);
  EXPECT_TRUE(menu->IsPhase(&zCVhMainMenuGs::MainPhase));
}

TEST_F(zVhGameFlow, PlaySavesTheLastPlayerAndPushesTheCampaignWhichGoesBackWhileTheIntroIsNotDone) {
  Start();
  CreateProfile("Ada");
  zCVhMainMenuGs* menu = Menu();
  menu->OnPlayClicked();
  zCVhCampaignGs* campaign = FramesUntil<zCVhCampaignGs>();
  ASSERT_NE(campaign, nullptr);
  EXPECT_TRUE(menu->IsPhase(&zCVhMainMenuGs::WaitPhase));
  EXPECT_EQ(campaign->m_pPlayer, menu->GetProfile(0));
  EXPECT_EQ(campaign->m_pPlayer->m_uNewGameState, 1u) << "a new profile opens the campaign one step on";
  EXPECT_STREQ(m_oGame.m_oLocalSettings.m_sLastPlayer.GetText(), "Ada");
  zCVhLocalSettings saved;
  ASSERT_TRUE(saved.Load());
  EXPECT_STREQ(saved.m_sLastPlayer.GetText(), "Ada") << "saved, not only set";

  // Back from the campaign: the menu's main phase again.
  campaign->RequestClose();
  Frame();
  EXPECT_EQ(m_oGame.GetTopState(), menu);
  EXPECT_TRUE(menu->IsPhase(&zCVhMainMenuGs::MainPhase));
  EXPECT_FALSE(menu->m_bPlayRequest);
}

// A library of missions on the root's scene, as the library level's gathering leaves it.
class zVhGameFlowCampaign : public zVhGameFlow {
 protected:
  void SetUp() override {
    zVhGameFlow::SetUp();
    m_pRoot = &Start();
    CreateProfile("Ada");
    m_pRoot->GetScene().m_pLibrary = &m_oLibrary;
    for (zInt32 iType : {0, 1}) {
      auto* mission = new zCVhMissionDataGo();
      mission->m_iMissionType = iType;
      mission->m_iCompanyIndex = iType == 0 ? -1 : 0;
      mission->m_rMissionLevel.Set("Zt"_zl, iType == 0 ? "Intro.level.zt"_zl : "First.level.zt"_zl);
      mission->m_rBackGroundLevel.Set("Zt"_zl, "BackScene\\b.level.zt"_zl);
      mission->m_rIntroBackGroundLevel.Set("Zt"_zl, "BackScene\\intro.level.zt"_zl);
      m_apMissions.emplace_back(mission);
      m_oLibrary.m_apMissionData.Append(mission);
    }
  }
  void TearDown() override {
    zVhGameFlow::TearDown();
    m_oLibrary.m_apMissionData.Clear();
    m_pRoot = nullptr;
  }

  zCVhRootGs* m_pRoot = nullptr;
  zCVhLibraryGo m_oLibrary;
  std::vector<std::unique_ptr<zCVhMissionDataGo>> m_apMissions;
};

TEST_F(zVhGameFlowCampaign, ANewProfileLoadsTheIntroRunWithItsLevelsAndSkippingItEndsTheIntro) {
  Menu()->OnPlayClicked();
  zCVhRunGs* run = FramesUntil<zCVhRunGs>();
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->m_iMissionIndex, 0);
  EXPECT_TRUE(run->m_bIntroRun);
  // A new profile goes straight to the intro, past the campaign's screen: its scores are sized to
  // the library's missions all the same, before the run reads the intro's.
  EXPECT_EQ(Menu()->GetProfile(0)->m_aoLevelScore.GetCount(), 2u);
  EXPECT_STREQ(run->m_rMissionLevel.m_sStream.GetText(), "Intro.level.zt");
  EXPECT_STREQ(run->m_rBackgroundLevel.m_sStream.GetText(), "BackScene\\b.level.zt");
  EXPECT_STREQ(run->m_rIntroBackgroundLevel.m_sStream.GetText(), "BackScene\\intro.level.zt");
  EXPECT_STREQ(run->m_rForegroundLevel.m_sArchive.GetText(), "Zt");
  EXPECT_STREQ(run->m_rForegroundLevel.m_sStream.GetText(), "FrontScene\\foreground.level.zt");

  // The pause opened in the intro: Escape in its first frame does not close it, in the next it does.
  run->OpenPauseIntro();
  auto* pause = dynamic_cast<zCVhPauseMenuGs*>(m_oGame.GetTopState());
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(m_pRoot->GetScene().IsPaused());
  Press(zKEY_ESCAPE, true);
  Frame();
  EXPECT_EQ(m_oGame.GetTopState(), pause);
  Press(zKEY_ESCAPE, true);
  Frame();
  EXPECT_EQ(m_oGame.GetTopState(), run);
  EXPECT_FALSE(m_pRoot->GetScene().IsPaused());

  // Skipping the intro: the run closes, the profile goes on to the campaign proper, and the
  // campaign, uncovered with new-game state 2, stays.
  run->OpenPauseIntro();
  dynamic_cast<zCVhPauseMenuGs*>(m_oGame.GetTopState())->Restart();
  Frame();
  auto* campaign = dynamic_cast<zCVhCampaignGs*>(m_oGame.GetTopState());
  ASSERT_NE(campaign, nullptr);
  EXPECT_EQ(campaign->m_pPlayer->m_uNewGameState, 2u);
  EXPECT_TRUE(campaign->m_pPlayer->m_aoShipHexUnlock[4].m_bUnlocked);
  EXPECT_TRUE(campaign->IsPhase(&zCVhCampaignGs::MainPhase));

  // The next mission of the campaign: no intro backdrop.
  campaign->StartMission();
  run = FramesUntil<zCVhRunGs>();
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->m_iMissionIndex, 1);
  EXPECT_FALSE(run->m_bIntroRun);
  EXPECT_TRUE(run->m_rIntroBackgroundLevel.IsNull());
  // Quit from the pause: the run closes and the campaign is uncovered.
  run->OpenPause();
  dynamic_cast<zCVhPauseMenuGs*>(m_oGame.GetTopState())->QuitToMenu();
  Frame();
  EXPECT_EQ(m_oGame.GetTopState(), campaign);
}

TEST_F(zVhGameFlowCampaign, TheCampaignClosesWhenARunEndsBeforeTheIntroIsDone) {
  Menu()->OnPlayClicked();
  zCVhRunGs* run = FramesUntil<zCVhRunGs>();
  ASSERT_NE(run, nullptr);
  run->RequestClose();  // the intro run ended without finishing: new-game state stays 1
  Frame();
  Frame();
  EXPECT_EQ(m_oGame.GetTopState(), Menu()) << "back to the main menu";
  EXPECT_TRUE(Menu()->IsPhase(&zCVhMainMenuGs::MainPhase));
}

TEST_F(zVhGameFlowCampaign, TheMenuPlacesTheBackCameraAfterTheGameCameraAndTurnsTheBackdrop) {
  m_oLibrary.m_fBkgSizeFactor = 100.0f;
  zCCamera& camera = m_oGame.m_oCamera;
  camera.m_v3Target = zCVec3(200.0f, 0.0f, 100.0f);
  camera.m_v3Position = zCVec3(200.0f, 30.0f, 60.0f);
  camera.m_fFov = 50.0f;
  m_oGame.m_oBackCamera.m_bExplicit = true;
  const zFloat fBefore = Menu()->m_fRotation;
  Menu()->Update(&kZeroTimePair);
  const zSTimePair time{0.5f, 1.0f};
  Menu()->Update(&time);
  const zCCamera& back = m_oGame.m_oBackCamera;
  EXPECT_NEAR(back.m_v3Target.m_fX, 2.0f, 1e-5f);
  EXPECT_NEAR(back.m_v3Target.m_fZ, 1.0f, 1e-5f);
  EXPECT_NEAR(back.m_v3Position.m_fY, 30.0f, 1e-5f) << "the same offset from its target";
  EXPECT_NEAR(back.m_v3Position.m_fZ, -39.0f, 1e-5f);
  EXPECT_NEAR(back.m_fDistance, 50.0f, 1e-4f);
  EXPECT_EQ(back.m_fFov, 50.0f);
  EXPECT_EQ(back.m_fNear, 0.1f);
  EXPECT_FALSE(back.m_bExplicit);
  EXPECT_NEAR(Menu()->m_fRotation - fBefore, 0.05f, 1e-6f) << "0.1 radian per second";

  // A camera on its target: the distance stays above 0.
  camera.m_v3Position = camera.m_v3Target;
  Menu()->Update(&kZeroTimePair);
  EXPECT_EQ(back.m_fDistance, 1e-7f);
}

TEST_F(zVhGameFlow, WithTheStoreUpTheRootTakesItsLanguageAsksForTheStatisticsAndShutsItDownAtTheEnd) {
  struct {
    const char* ui;
    const char* game;
    zUInt32 language;  // 7: left as it was
  } cases[] = {{"english", "french", 1}, {"german", "", 2}, {"english", "English", 7}, {"portuguese", "russian", 7}};
  const zUInt32 uBefore = zGetCurrentLanguage();
  zTestFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.game);
    zstore::FileStore::Achievement achievement;
    achievement.m_sApiName = "A";
    zCTestFileStore store(folder / "stats.txt", 480, {achievement});
    store.SetLanguages(c.ui, c.game);
    zstore::Backend* pOld = zstore::SetBackend(&store);
    // The program's one layer, emptied of what earlier tests left in it.
    zCStoreLayer::Get()->Start();
    zCStoreLayer::Get()->Shutdown();
    zSetCurrentLanguage(7);
    Start();
    EXPECT_TRUE(zCStoreLayer::Get()->IsUp());
    EXPECT_EQ(zGetCurrentLanguage(), c.language);
    Frame();
    EXPECT_EQ(zCStoreLayer::Get()->GetAchievements().GetCount(), 1u) << "asked for, then delivered by the root's update";
    m_oGame.PopAllStates(&kZeroTimePair);
    EXPECT_FALSE(zCStoreLayer::Get()->IsUp());
    EXPECT_FALSE(store.IsRunning());
    zstore::SetBackend(pOld);
  }
  zSetCurrentLanguage(uBefore);
}

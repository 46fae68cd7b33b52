// The whole program on the sample data root under the virtual display: the splash loading screen
// while the library loads, then the main menu; the profile prompt's Create, the menu's Player, the
// new profile's button and then Quit are clicked with the pointer (zVhTestPointer.h), and the
// program ends by itself with exit code 0. The menu speaks the root's language. A second run goes
// from the menu's Play to the campaign screen and, once the test has added an intro mission to the
// library, into the intro run and its pause, whose "Main_Quit" tab, clicked with the pointer, returns
// to the campaign, which closes back to the menu for a profile still in its intro. A third run plays
// the sample library's intro: its cinematic's story line shows over the intro's backdrop, Escape
// skips it, and its ship flies the intro's track to its end (the game's clock stepped a tenth of a
// second a frame); then the sample library's delivery mission is picked on the
// campaign board and started with clicks: its free factories are clicked onto cells where the
// preview shows green, its warm-up's start button is clicked, the ship flies the track to its end
// and on for the score's wait, the score screen's button is clicked, and the campaign it returns
// to closes on Escape before the menu's Quit. A fourth run loses that delivery by recycling its
// cargo bays through their menus, and restarts it from the game-over boards.

#include "game/flow/zVhProgramStart.h"

#include "engine/app/zEngine.h"
#include "engine/app/zGame.h"
#include "engine/components/zCinematicGo.h"
#include "engine/game/zGameLevel.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glengine/zGlWindow.h"
#include "engine/ui/zUIWidgets.h"
#include "game/records/zSaveFolder.h"
#include "game/flow/zVhCampaignGs.h"
#include "game/flow/zVhDialogStates.h"
#include "game/run/zVhGameScene.h"
#include "game/flow/zVhMainMenuGs.h"
#include "game/flow/zVhPauseMenuGs.h"
#include "game/records/zVhPlayer.h"
#include "game/flow/zVhRootGs.h"
#include "game/flow/zVhRunGs.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/hud/zVhPlayerButton.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhRunWarmup.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShip.h"
#include "tools/zSampleData.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "zTestFolder.h"
#include "zTestProcess.h"
#include "zVhTestClock.h"
#include "zVhTestPilot.h"
#include "zVhTestPointer.h"

#include <algorithm>
#include <cstring>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct zSProgramRun {
  int frames = 0;
  int splashFrames = 0;
  int brightestBand = 0;  // the green of the splash picture's band at its brightest
  bool splashShown = false;  // in the frame presented last
  bool menuSeen = false;
  bool profilesOpened = false;  // Player slid the profile panel in
  bool profileChosen = false;   // the profile's button brought the main panel back
  bool quitClicked = false;
  bool forcedEnd = false;
  std::string playTitle;  // the Play button's text
};
zSProgramRun g_oRun;
zCVhTestPointer g_oPointer;

// The program on the sample data root, its saves in the test's folder, each frame handed to the
// test's callback, whose pointer clicks and taps Escape through SDL's event queue and the input
// module's own key source; its exit code.
int RunTheProgram(const zTestFolder& saves, zFnRenderViewLayers pfnFrame) {
  zVhSetSaveRootFolder(zCStringView::FromSz(saves.Path().c_str()));
  char szProgram[] = "voidhaul";
  char* apszArgs[] = {szProgram, nullptr};
  const int iExit = zVhRunProgram(1, apszArgs, pfnFrame);
  zVhSetSaveRootFolder(zCStringView());
  return iExit;
}

// The names of the profile files the program saved.
// The profiles' files; the backups each save keeps beside them ("<name>.sav.bak") are none.
std::vector<std::string> SavedProfiles(const zTestFolder& saves) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(saves / "Save/Player"))
    if (entry.path().extension() == ".sav") files.push_back(entry.path().filename().string());
  return files;
}

// The splash picture (768 x 384 in the sample data) sits centred at the UI scale (height / 1440);
// its band of the game's text colour lies 288 to 336 texels down. The desktop draws after the view's
// layers, so the picture is read from the last frame, before this frame draws: the virtual
// display's software driver presents by copying, and the back buffer keeps that frame.
int SplashBandGreen(const zCGfxView& view) {
  const zFloat fScale = zFloat(view.m_uHeight) / 1440.0f;
  const int x = int(view.m_uWidth) / 2;
  const int yFromTop = int(view.m_uHeight) / 2 - int(192.0f * fScale) + int(312.0f * fScale);
  unsigned char rgb[3] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, int(view.m_uHeight) - 1 - yFromTop, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  return rgb[0] < 80 ? rgb[1] : 0;
}

void RenderAndPlay(zCGfxView& view, zIGame& game) {
  zSProgramRun& run = g_oRun;
  if (run.splashShown) run.brightestBand = std::max(run.brightestBand, SplashBandGreen(view));
  zRenderGameViewLayers(view, game);
  ++run.frames;
  auto* pEngine = dynamic_cast<zGlEngine*>(zGetEngine());
  zCGlWindow* pWindow = pEngine ? pEngine->GetMainGlWindow() : nullptr;
  auto* pRoot = dynamic_cast<zCVhRootGs*>(game.GetState(0));
  if (!pWindow || !pRoot) return;
  run.splashShown = pRoot->IsPhase(&zCVhRootGs::LoadMenuLevels);
  run.splashFrames += run.splashShown;
  zIGameState* pTop = game.GetTopState();
  if (auto* pPrompt = dynamic_cast<zCVhGetPlayerNameGs*>(pTop); pPrompt && pPrompt->m_pCreateButton && !pPrompt->m_bDone) {
    g_oPointer.ClickStep(*pPrompt->m_pCreateButton);
  } else if (auto* pMenu = dynamic_cast<zCVhMainMenuGs*>(pTop); pMenu && pMenu->m_apProfiles.GetCount() > 0) {
    run.menuSeen = true;
    if (pMenu->m_pPlayButton) run.playTitle = pMenu->m_pPlayButton->GetTitleRef().GetText();
    const bool bProfiles = pMenu->IsPhase(&zCVhMainMenuGs::ProfilesPhase);
    run.profilesOpened = run.profilesOpened || bProfiles;
    if (!run.profilesOpened) {
      g_oPointer.ClickStep(*pMenu->m_pPlayerButton);
    } else if (bProfiles) {
      // Its button once the panel has come to rest: the pointer reaches it there.
      if (pMenu->m_pProfilePanel->IsOpen()) g_oPointer.ClickStep(*pMenu->m_apProfileButtons[0]);
    } else {
      run.profileChosen = true;
      // Quit once the main panel is back in place.
      if (pMenu->m_pMainPanel->IsOpen() && g_oPointer.ClickStep(*pMenu->m_pQuitButton)) run.quitClicked = true;
    }
  }
  // A run that goes wrong still ends.
  if (run.frames > 2000 && pEngine) {
    run.forcedEnd = true;
    pEngine->m_bQuit = 1;
  }
}

void RunTheProgramAndQuitFromTheMenu() {
  zTestFolder saves;
  EXPECT_EQ(RunTheProgram(saves, &RenderAndPlay), 0);

  const zSProgramRun& run = g_oRun;
  EXPECT_GT(run.splashFrames, 0) << "the root loads behind the loading screen";
  EXPECT_GT(run.brightestBand, 150) << "the splash picture's band shows";
  EXPECT_TRUE(run.menuSeen) << "the prompt's Create made a profile and the menu came back";
  EXPECT_TRUE(run.profilesOpened) << "Player opened the profile panel";
  EXPECT_TRUE(run.profileChosen) << "the profile's button brought the main panel back";
  EXPECT_FALSE(run.forcedEnd) << "the Quit button ended the program";
  EXPECT_TRUE(run.quitClicked);
  // The root picks English before the menu reads its workbook's texts (the French column differs).
  EXPECT_EQ(run.playTitle, "Play");
  // The prompt's default name, the menu text "Main_DefaultPlayerName", is the profile's.
  const std::vector<std::string> files = SavedProfiles(saves);
  ASSERT_EQ(files.size(), 1u) << "the prompt's profile was saved";
  EXPECT_EQ(files[0].rfind("Pilot", 0), 0u) << files[0];
}

// ---- Play, the campaign, the intro run and its pause ------------------------------------------------

struct zSCampaignRun {
  int frames = 0;
  int stage = 0;            // 0 to Play, 1 in the campaign, 2 back to Play, 3 in the run, 4 quit from the pause
  int campaignOpenFrames = 0;
  int pauseOpenFrames = 0;
  int pauseFrames = 0;
  std::array<int, 3> pausePanel{}, beforeMask{}, mask{};
  bool campaignScreen = false;  // the campaign's panel and mission board were probed
  bool escapeSent = false;
  bool introRun = false;        // the intro run came up at once
  zUInt32 newGameState = 0;     // the profile's, in the run
  bool paused = false;          // the scene was paused under the pause state
  bool pauseProbed = false;     // the pause panel and mask were read with the panel at rest
  bool menuAfterQuit = false;  // the pause's Quit tab ended the run and the campaign closed back to the menu
  bool forcedEnd = false;
  zCInt2 maskAt{};
};
zSCampaignRun g_oCampaign;
// The intro mission the test adds to the loaded library: its level is named but is not in the sample
// data, so the run reports it and plays on without it. It outlives the library, which only lists it.
zCVhMissionDataGo* g_pIntro = nullptr;

// The pixel at the screen position, from the last frame presented (see SplashBandGreen).
std::array<int, 3> LastFramePixel(const zCGfxView& view, const zCInt2& at) {
  unsigned char rgb[3] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(at.m_iX, int(view.m_uHeight) - 1 - at.m_iY, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  return {rgb[0], rgb[1], rgb[2]};
}

void PlayTheCampaign(zCGfxView& view, zIGame& game) {
  zSCampaignRun& run = g_oCampaign;
  // Read before this frame draws: what the last frame showed.
  auto* pCampaignTop = dynamic_cast<zCVhCampaignGs*>(game.GetTopState());
  if (pCampaignTop && run.campaignOpenFrames == 2) run.campaignScreen = true;
  auto* pPauseTop = dynamic_cast<zCVhPauseMenuGs*>(game.GetTopState());
  if (pPauseTop && pPauseTop->m_pMask && run.pauseFrames++ == 0) {
    // The pause came up in this frame's update: the last frame shows the run alone. The mask's
    // bottom-left corner lies below the panel; the mask covers screens wider than this one, so it is
    // read at the screen's corner.
    run.maskAt = pPauseTop->m_pMask->ToScreen(2, pPauseTop->m_pMask->GetHeight() - 3);
    run.maskAt = zCInt2(std::clamp(run.maskAt.m_iX, 2, int(view.m_uWidth) - 3), std::clamp(run.maskAt.m_iY, 2, int(view.m_uHeight) - 3));
    run.beforeMask = LastFramePixel(view, run.maskAt);
  }
  if (pPauseTop && run.pauseOpenFrames == 2) {
    run.pausePanel = LastFramePixel(view, pPauseTop->m_pPanel->ToScreen(6, 6));
    run.mask = LastFramePixel(view, run.maskAt);
  }
  zRenderGameViewLayers(view, game);
  ++run.frames;
  auto* pEngine = dynamic_cast<zGlEngine*>(zGetEngine());
  auto* pRoot = dynamic_cast<zCVhRootGs*>(game.GetState(0));
  if (!pEngine || !pRoot) return;
  zIGameState* pTop = game.GetTopState();
  if (auto* pPrompt = dynamic_cast<zCVhGetPlayerNameGs*>(pTop); pPrompt && pPrompt->m_pCreateButton && !pPrompt->m_bDone) {
    g_oPointer.ClickStep(*pPrompt->m_pCreateButton);
  } else if (auto* pMenu = dynamic_cast<zCVhMainMenuGs*>(pTop);
             pMenu && pMenu->m_apProfiles.GetCount() > 0 && pMenu->m_pMainPanel && pMenu->m_pMainPanel->IsOpen()) {
    if (run.stage == 1) run.stage = 2;
    if (run.stage == 4) {
      run.menuAfterQuit = true;
      pEngine->m_bQuit = 1;
      return;
    }
    // The sample library's own intro would take the new profile straight into its run: this walk
    // reaches the campaign first, so the intro leaves the library's list until the test's own comes.
    if (run.stage == 0 && pMenu->m_pGameScene && pMenu->m_pGameScene->m_pLibrary) {
      zCTArray<zCVhMissionDataGo*>& missions = pMenu->m_pGameScene->m_pLibrary->m_apMissionData;
      for (zUInt32 i = missions.GetCount(); i-- > 0;)
        if (missions[i]->m_iMissionType == 0) missions.RemoveAt(i);
    }
    if (run.stage == 2 && !g_pIntro && pMenu->m_pGameScene && pMenu->m_pGameScene->m_pLibrary) {
      g_pIntro = new zCVhMissionDataGo();
      g_pIntro->m_iMissionType = 0;
      g_pIntro->m_iCompanyIndex = -1;
      g_pIntro->m_rMissionLevel.Set("Zt"_zl, "Intro.level.zt"_zl);
      pMenu->m_pGameScene->m_pLibrary->m_apMissionData.Append(g_pIntro);
    }
    g_oPointer.ClickStep(*pMenu->m_pPlayButton);
  } else if (auto* pCampaign = dynamic_cast<zCVhCampaignGs*>(pTop); pCampaign && pCampaign->m_pCampaignPanel) {
    if (run.stage == 0) run.stage = 1;
    const bool bOpen = pCampaign->m_pCampaignPanel->IsOpen() &&
                       (pCampaign->m_pMissionBoard->IsOpen() || pCampaign->m_pCommunicationBoard->IsOpen());
    run.campaignOpenFrames = bOpen ? run.campaignOpenFrames + 1 : 0;
    if (run.campaignScreen && !run.escapeSent) {
      g_oPointer.TapEscape();
      run.escapeSent = true;
    }
  } else if (auto* pRun = dynamic_cast<zCVhRunGs*>(pTop)) {
    if (run.stage == 2) {
      run.stage = 3;
      run.introRun = pRun->m_bIntroRun != 0;
      if (zCVhPlayer* pPlayer = pRun->m_pGameScene ? pRun->m_pGameScene->GetRunManager().m_pPlayer : nullptr)
        run.newGameState = pPlayer->m_uNewGameState;
    }
    // Without its cinematic the intro goes straight to the start, whose play opens the pause on
    // Escape.
    if (pRun->IsPhase(&zCVhRunGs::StartPhase)) g_oPointer.TapEscape();
  } else if (pPauseTop) {
    run.paused = run.paused || (pPauseTop->m_pGameScene && pPauseTop->m_pGameScene->IsPaused());
    run.pauseOpenFrames = pPauseTop->m_pPanel && pPauseTop->m_pPanel->IsOpen() ? run.pauseOpenFrames + 1 : 0;
    // Probed: the pointer clicks "Main_Quit" (a click without effect is repeated).
    if (run.pauseOpenFrames > 2) {
      run.pauseProbed = true;
      zCVhButton* pQuit = pPauseTop->m_apTabs[zCVhPauseMenuGs::kTabQuit];
      if (pQuit && g_oPointer.ClickStep(*pQuit)) run.stage = 4;
    }
  }
  if (run.frames > 3000) {
    run.forcedEnd = true;
    pEngine->m_bQuit = 1;
  }
}

void RunTheProgramThroughTheCampaignAndTheIntro() {
  zTestFolder saves;
  EXPECT_EQ(RunTheProgram(saves, &PlayTheCampaign), 0);

  const zSCampaignRun& run = g_oCampaign;
  EXPECT_FALSE(run.forcedEnd) << "stage " << run.stage;
  // The campaign screen came up with its panel and a board open on it (the colour probes of the
  // panel and mission board are the screens' own test, zVhScreensGl_test.cpp).
  ASSERT_TRUE(run.campaignScreen) << "Play reached the campaign screen";
  EXPECT_TRUE(run.escapeSent) << "Escape closed the campaign";
  // A new profile with an intro mission in the library goes straight into it.
  EXPECT_TRUE(run.introRun);
  EXPECT_EQ(run.newGameState, 1u);
  // The pause over the frozen run: its panel, and its mask darkening what the run showed.
  ASSERT_TRUE(run.pauseProbed) << "stage " << run.stage;
  EXPECT_TRUE(run.paused);
  const zSSamplePictureFamily& pausePanel = zSamplePictureFamilyOf("UI\\UI_PauseMenuPanel.png");
  const zSSamplePictureFamily& mask = zSamplePictureFamilyOf("UI\\pause-mask.png");
  const int iAlpha = mask.m_aColour[3];
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(run.pausePanel[k], pausePanel.m_aColour[k], 3) << "pause panel channel " << k;
    // At most the mask's blend over what the run showed: darker (the frozen run may draw less).
    EXPECT_LE(run.mask[k], (mask.m_aColour[k] * iAlpha + run.beforeMask[k] * (255 - iAlpha)) / 255 + 3) << "mask channel " << k;
  }
  EXPECT_GT(run.beforeMask[0] + run.beforeMask[1] + run.beforeMask[2], 0) << "the run showed something below the mask";
  // The pause's Quit tab, clicked with the pointer, ended the run; the campaign it uncovered closed
  // back to the menu in the same frame, as the profile is still in its intro.
  EXPECT_TRUE(run.menuAfterQuit) << "stage " << run.stage;
  const std::vector<std::string> files = SavedProfiles(saves);
  EXPECT_EQ(files.size(), 1u) << "the profile was saved";
}

// ---- The intro's end, then the delivery mission from its warm-up to its score ---------------------

struct zSDeliveryRun {
  int frames = 0;
  int stage = 0;  // 0 to Play, 1 in the intro, 2 back in the campaign, 3 in the delivery, 4 back again, 5 menu
  // The sample intro's cinematic: what its first frame showed, the story line's panel as the last
  // frame drew it at full opacity, and the start that Escape led to.
  bool introCinematic = false;
  bool introShipHidden = false;
  bool introHexDetails = true;
  bool introBackdrop = false;    // the intro's own backdrop stood in the back scene
  int storyFrames = 0;           // frames with the story line's panel fully shown
  std::array<int, 3> storyPanel{};
  bool introEscapeSent = false;
  int escapeFrame = 0, framesToStart = 0;
  bool cinematicPlayingAtEscape = false;
  bool introStarted = false;     // the start after the cinematic was probed
  zFloat introTrack = 0.0f, startingDist = 0.0f;
  bool introHeld = false;
  bool introBoxesCleared = false;
  zUInt32 stateAfterIntro = 0;
  bool catchCircle = false;  // the delivery's bonus catch circle hangs in the game scene
  bool warmup = false;      // the delivery began in its warm-up
  // The warm-up's start picture before and after its two free factories are placed: its centre row
  // as the last frame showed it, and its state.
  int warmupFrames = 0;
  zUInt32 entries = 0;
  std::string totalText;
  std::vector<std::array<int, 3>> disabledRow, enabledRow;
  zInt32 stateBefore = -1, stateAfter = -1;
  zSVhWarmupHand hand;
  bool played = false;      // the start button led to the play
  bool gameOver = false;
  int scoreWaitFrames = 0;   // frames the score waited before its board
  bool scoreOpened = false;  // the score board of the delivery came fully open
  bool scoreShown = false;   // its Continue was clicked and the board set to close
  zUInt32 stateAfterScore = 0;
  bool quitClicked = false;
  bool forcedEnd = false;
};
zSDeliveryRun g_oDelivery;
zCVhPlayer* RunPlayer(zCVhGameScene* pScene) { return pScene ? pScene->GetRunManager().m_pPlayer : nullptr; }

// The story line the intro's cinematic shows, while it is shown at full opacity; else null.
const zCVhMessageBox* ShownStoryBox(const zCVhRunManager& run) {
  for (const zCVhMessageBox* box : run.m_oMessageBoxManager.GetBoxes())
    if (box->m_iKind == zCVhMessageBox::kStory && box->IsVisible() && box->m_pPanel && box->m_pPanel->GetAlpha() >= 1.0f)
      return box;
  return nullptr;
}

// Before this frame draws, while the intro's cinematic plays: the story line's panel as the last
// frame showed it, once it has stood at full opacity for two frames.
void ProbeTheStory(zSDeliveryRun& run, zCVhRunGs& state, const zCGfxView& view) {
  const zCVhMessageBox* story = ShownStoryBox(state.m_pGameScene->GetRunManager());
  run.storyFrames = story ? run.storyFrames + 1 : 0;
  if (story && run.storyFrames == 3) run.storyPanel = LastFramePixel(view, story->m_pPanel->ToScreen(4, 4));
}

// The sample intro: its cinematic plays with the ship and the hex details hidden over the intro's
// backdrop and tells its story; once the story was probed, Escape skips it to the start, held
// behind the track's start; the intro's end is then scripted.
void PlayTheIntro(zSDeliveryRun& run, zCVhRunGs& state) {
  zCVhRunManager& manager = state.m_pGameScene->GetRunManager();
  if (state.IsPhase(&zCVhRunGs::IntroPhase)) {
    if (run.stage == 0) {
      run.introCinematic = state.m_pIntroCinematic && state.m_pIntroCinematic->Sc_IsPlayingCinematic();
      run.introShipHidden = manager.m_pPlayerShip && !manager.m_pPlayerShip->IsShown();
      run.introHexDetails = manager.m_oHudManager.m_bHexDetails;
      run.introBackdrop = state.m_pIntroBackgroundLevel && state.m_pIntroBackgroundLevel->m_bInScene;
    }
    run.stage = 1;
    if (run.storyFrames == 3 && !run.introEscapeSent) {
      run.cinematicPlayingAtEscape = state.m_pIntroCinematic && state.m_pIntroCinematic->Sc_IsPlayingCinematic();
      g_oPointer.TapEscape();
      run.introEscapeSent = true;
      run.escapeFrame = run.frames;
    }
    return;
  }
  run.stage = 1;
  if (state.IsPhase(&zCVhRunGs::StartPhase)) {
    if (!run.introStarted) {
      run.introStarted = true;
      run.framesToStart = run.frames - run.escapeFrame;
      run.introTrack = manager.m_pTrack ? manager.m_pTrack->m_fTrackPos : 0.0f;
      run.startingDist = manager.m_pLibrary ? manager.m_pLibrary->m_fStartingDist : 0.0f;
      run.introHeld = manager.m_bHold && manager.m_bSecondHold;
      run.introBoxesCleared = manager.m_oMessageBoxManager.GetBoxes().GetCount() == 0;
    }
    // The ship then flies the intro's track to its end, where the intro ends by itself.
  }
}

// A delivery's ship flying its track. These runs read no pixels then (only the story's, the
// warm-up's and the game-over boards'), and the view's layers are most of what the software driver
// draws in a frame: they are drawn in every other phase only.
bool AShipFlies(zIGame& game) {
  const auto* pRun = dynamic_cast<zCVhRunGs*>(game.GetTopState());
  return pRun && pRun->IsPhase(&zCVhRunGs::PlayPhase);
}

void PlayTheDelivery(zCGfxView& view, zIGame& game) {
  zSDeliveryRun& run = g_oDelivery;
  if (auto* pIntro = dynamic_cast<zCVhRunGs*>(game.GetTopState());
      pIntro && pIntro->m_bIntroRun && pIntro->m_pGameScene && pIntro->IsPhase(&zCVhRunGs::IntroPhase))
    ProbeTheStory(run, *pIntro, view);
  if (!AShipFlies(game)) zRenderGameViewLayers(view, game);
  ++run.frames;
  auto* pEngine = dynamic_cast<zGlEngine*>(zGetEngine());
  if (!pEngine || !dynamic_cast<zCVhRootGs*>(game.GetState(0))) return;
  zIGameState* pTop = game.GetTopState();
  if (auto* pPrompt = dynamic_cast<zCVhGetPlayerNameGs*>(pTop); pPrompt && pPrompt->m_pCreateButton && !pPrompt->m_bDone) {
    g_oPointer.ClickStep(*pPrompt->m_pCreateButton);
  } else if (auto* pMenu = dynamic_cast<zCVhMainMenuGs*>(pTop);
             pMenu && pMenu->m_apProfiles.GetCount() > 0 && pMenu->m_pMainPanel && pMenu->m_pMainPanel->IsOpen()) {
    if (run.stage == 4) run.stage = 5;
    if (run.stage == 5) {
      if (g_oPointer.ClickStep(*pMenu->m_pQuitButton)) run.quitClicked = true;
    } else {
      // A new profile goes straight into the sample library's intro.
      g_oPointer.ClickStep(*pMenu->m_pPlayButton);
    }
  } else if (auto* pRun = dynamic_cast<zCVhRunGs*>(pTop)) {
    if (pRun->m_bIntroRun) {
      if (pRun->m_pGameScene) PlayTheIntro(run, *pRun);
    } else {
      run.stage = 3;
      run.warmup = run.warmup || pRun->IsPhase(&zCVhRunGs::WarmupPhase);
      run.catchCircle = run.catchCircle || pRun->m_oPlay.m_oBonusCatchCircle.m_pGraphic != nullptr;
      zCVhRunWarmup& warmup = pRun->m_oWarmup;
      // The start board slides in after the setup board: its button is read once it rests open.
      if (pRun->IsPhase(&zCVhRunGs::WarmupPhase) && warmup.m_pStartButtonPicture && warmup.m_pStartBoard &&
          warmup.m_pStartBoard->IsOpen() && run.warmupFrames < 8) {
        ++run.warmupFrames;
        zCVhButton& picture = *warmup.m_pStartButtonPicture;
        // The run draws into the view's own target: the windows are drawn over this frame's view
        // layers there and read back at once.
        const auto row = [&] {
          zCGlWindow* pMain = pEngine->GetMainGlWindow();
          if (pEngine->m_pUIDesktop && pMain && pMain->GetUiRootWindow())
            zRenderUiWindowTree(*pEngine->m_pUIDesktop, pMain->GetUiRootWindow(), view);
          std::vector<std::array<int, 3>> pixels;
          const zCInt2 at = picture.GetScreenPosition();
          for (int i = 1; i < 8; ++i)
            pixels.push_back(LastFramePixel(view, zCInt2(at.m_iX + picture.GetWidth() * i / 8, at.m_iY + picture.GetHeight() / 2)));
          return pixels;
        };
        if (run.warmupFrames == 3) {
          run.disabledRow = row();
          run.stateBefore = picture.m_eState;
          run.entries = warmup.m_apEntries.GetCount();
        } else if (run.warmupFrames == 4 && warmup.GetRemainingCount() > 0) {
          // The free factories are clicked onto the ship's cells, as long as it takes.
          --run.warmupFrames;
          run.hand.Step(g_oPointer, warmup, pRun->m_pGameScene->GetRunManager());
        } else if (run.warmupFrames == 5) {
          run.stateAfter = picture.m_eState;
          run.totalText = warmup.m_pTotalText ? warmup.m_pTotalText->GetTitleRef().GetText() : "";
        } else if (run.warmupFrames == 7) {
          run.enabledRow = row();
        }
      } else if (pRun->IsPhase(&zCVhRunGs::WarmupPhase) && pRun->m_pWarmupButton) {
        g_oPointer.ClickStep(*static_cast<zCVhButton*>(pRun->m_pWarmupButton));
      } else if (pRun->IsPhase(&zCVhRunGs::PlayPhase)) {
        // The ship flies the track to its end untouched: the first delivery's free modules win it.
        run.played = true;
      } else if (pRun->IsPhase(&zCVhRunGs::GameOverPhase)) {
        run.gameOver = true;
        pEngine->m_bQuit = 1;
      } else if (pRun->IsPhase(&zCVhRunGs::ScorePhase)) {
        zCVhRunScore& score = pRun->m_oScore;
        // The board comes after the seconds the ship flies on past the end, on the stepped clock.
        if (score.m_pfnState == &zCVhRunScore::WaitBeforeScore) ++run.scoreWaitFrames;
        if (score.m_pScoreBoard && score.m_pScoreBoard->IsOpen()) run.scoreOpened = true;
        if (run.scoreOpened && score.m_pContinueButton && !run.scoreShown) {
          g_oPointer.ClickStep(*score.m_pContinueButton);
          run.scoreShown = score.m_pScoreBoard && !score.m_pScoreBoard->m_oPanel.m_bTargetOpen;
        }
      }
    }
  } else if (auto* pCampaign = dynamic_cast<zCVhCampaignGs*>(pTop); pCampaign && pCampaign->m_pCampaignPanel) {
    zCVhPlayer* pPlayer = RunPlayer(pCampaign->m_pGameScene);
    if (run.stage == 1) {
      run.stage = 2;
      run.stateAfterIntro = pPlayer ? pPlayer->m_uNewGameState : 0;
    }
    if (run.stage == 3) {
      run.stage = 4;
      run.stateAfterScore = pPlayer ? pPlayer->m_uNewGameState : 0;
    }
    if (run.stage == 2 && pCampaign->m_pCampaignPanel->IsOpen() && pCampaign->IsPhase(&zCVhCampaignGs::MainPhase)) {
      // The sample library's delivery mission.
      zVhStartMissionStep(g_oPointer, *pCampaign, 0);
    } else if (run.stage == 4 && pCampaign->m_pCampaignPanel->IsOpen()) {
      g_oPointer.TapEscape();
    }
  }
  if (run.frames > 3000) {
    run.forcedEnd = true;
    pEngine->m_bQuit = 1;
  }
}

void RunTheProgramThroughTheIntroAndADelivery() {
  const zCVhSteppedClock clock;
  zTestFolder saves;
  EXPECT_EQ(RunTheProgram(saves, &PlayTheDelivery), 0);

  const zSDeliveryRun& run = g_oDelivery;
  EXPECT_FALSE(run.forcedEnd) << "stage " << run.stage;
  EXPECT_TRUE(run.introCinematic) << "the intro opens with its level's cinematic";
  EXPECT_TRUE(run.introShipHidden);
  EXPECT_FALSE(run.introHexDetails);
  EXPECT_TRUE(run.introBackdrop) << "over the intro's own backdrop";
  ASSERT_TRUE(run.introEscapeSent) << "the cinematic's story line was shown";
  const zSSamplePictureFamily& story = zSamplePictureFamilyOf("UI\\Intro\\Story-panel.png");
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(run.storyPanel[k], story.m_aColour[k], 3) << "story panel channel " << k;
  EXPECT_TRUE(run.cinematicPlayingAtEscape) << "Escape came while the cinematic played";
  ASSERT_TRUE(run.introStarted);
  EXPECT_EQ(run.framesToStart, 1) << "Escape skipped the cinematic to the start in the next frame";
  EXPECT_FLOAT_EQ(run.introTrack, -run.startingDist) << "held behind the track's start";
  EXPECT_TRUE(run.introHeld);
  EXPECT_TRUE(run.introBoxesCleared) << "the skipped cinematic's lines went with it";
  EXPECT_EQ(run.stateAfterIntro, 2u) << "the intro's end moves the profile on";
  EXPECT_TRUE(run.catchCircle) << "the delivery's bonus catch circle";
  EXPECT_TRUE(run.warmup) << "the delivery begins in its warm-up";
  EXPECT_EQ(run.entries, 2u) << "the delivery's two free thrusters and the two cargo bays it carries";
  EXPECT_EQ(run.totalText, "/4");
  EXPECT_EQ(run.stateBefore, zCVhButton::Disabled);
  EXPECT_EQ(run.stateAfter, zCVhButton::Standard) << "enabled once both are placed";
  ASSERT_EQ(run.disabledRow.size(), 7u);
  EXPECT_NE(run.disabledRow, run.enabledRow) << "the start picture shows the change";
  EXPECT_TRUE(run.played) << "the warm-up's start button led to the play";
  EXPECT_FALSE(run.gameOver);
  // Eight seconds at a tenth of a second a frame, give or take the frame the wait starts in.
  EXPECT_GE(run.scoreWaitFrames, 79) << "the ship flew on past the end before the score";
  EXPECT_TRUE(run.scoreOpened) << "the win slid the score board in";
  EXPECT_TRUE(run.scoreShown) << "its Continue set it to slide out";
  EXPECT_EQ(run.stateAfterScore, 3u) << "the score's close moves the profile on and the campaign comes back";
  EXPECT_TRUE(run.quitClicked) << "Escape closed the campaign and the menu's Quit ended the program";
  const std::vector<std::string> files = SavedProfiles(saves);
  EXPECT_EQ(files.size(), 1u) << "the profile was saved";
}

// ---- A lost delivery: the game-over boards and the restart -----------------------------------------

struct zSLossRun {
  int frames = 0;
  bool played = false;        // the delivery reached its play, where the cargo is recycled
  int boardsOpenFrames = 0;   // frames with both game-over boards fully open
  std::array<int, 3> upper{}, lower{};
  std::string reason;
  zInt32 reasonId = -1;
  zSVhWarmupHand hand;
  zSVhRecycleHand recycler;
  bool won = false;
  bool restartClicked = false;
  bool backInWarmup = false;  // the restart returned to the warm-up
  bool forcedEnd = false;
};
zSLossRun g_oLoss;

// A point of a game-over board away from its labels and buttons, where its picture shows.
zCInt2 BoardProbe(const zCVhBoard& board) { return board.ToScreen(board.GetWidth() / 4, board.GetHeight() / 2); }

void LoseTheDelivery(zCGfxView& view, zIGame& game) {
  zSLossRun& run = g_oLoss;
  // Read before this frame draws: both boards as the last frame showed them at rest.
  if (auto* pOver = dynamic_cast<zCVhRunGs*>(game.GetTopState()); pOver && pOver->IsPhase(&zCVhRunGs::GameOverPhase) &&
                                                                  pOver->m_pGameOverUpper && pOver->m_pGameOverLower) {
    const bool bOpen = pOver->m_pGameOverUpper->IsOpen() && pOver->m_pGameOverLower->IsOpen();
    run.boardsOpenFrames = bOpen ? run.boardsOpenFrames + 1 : 0;
    if (run.boardsOpenFrames == 3) {
      run.upper = LastFramePixel(view, BoardProbe(*pOver->m_pGameOverUpper));
      run.lower = LastFramePixel(view, BoardProbe(*pOver->m_pGameOverLower));
      run.reason = pOver->m_pGameOverReason ? pOver->m_pGameOverReason->GetTitleRef().GetText() : "";
      run.reasonId = pOver->m_iGameOverReason;
    }
  }
  if (!AShipFlies(game)) zRenderGameViewLayers(view, game);
  ++run.frames;
  auto* pEngine = dynamic_cast<zGlEngine*>(zGetEngine());
  if (!pEngine || !dynamic_cast<zCVhRootGs*>(game.GetState(0))) return;
  zIGameState* pTop = game.GetTopState();
  if (auto* pPrompt = dynamic_cast<zCVhGetPlayerNameGs*>(pTop); pPrompt && pPrompt->m_pCreateButton && !pPrompt->m_bDone) {
    g_oPointer.ClickStep(*pPrompt->m_pCreateButton);
  } else if (auto* pMenu = dynamic_cast<zCVhMainMenuGs*>(pTop);
             pMenu && pMenu->m_apProfiles.GetCount() > 0 && pMenu->m_pMainPanel && pMenu->m_pMainPanel->IsOpen()) {
    g_oPointer.ClickStep(*pMenu->m_pPlayButton);
  } else if (auto* pRun = dynamic_cast<zCVhRunGs*>(pTop)) {
    if (pRun->m_bIntroRun) {
      // The intro skipped; its run then ends by itself.
      if (pRun->IsPhase(&zCVhRunGs::IntroPhase)) g_oPointer.TapEscape();
    } else if (pRun->IsPhase(&zCVhRunGs::WarmupPhase)) {
      if (run.restartClicked) {
        run.backInWarmup = true;
        pEngine->m_bQuit = 1;
      } else if (pRun->m_oWarmup.m_pSetupBoard && pRun->m_oWarmup.m_pSetupBoard->IsOpen() && pRun->m_oWarmup.GetRemainingCount() > 0) {
        run.hand.Step(g_oPointer, pRun->m_oWarmup, pRun->m_pGameScene->GetRunManager());
      } else if (pRun->m_pWarmupButton) {
        g_oPointer.ClickStep(*static_cast<zCVhButton*>(pRun->m_pWarmupButton));
      }
    } else if (pRun->IsPhase(&zCVhRunGs::PlayPhase)) {
      run.played = true;
      run.recycler.Step(g_oPointer, pRun->m_pGameScene->GetRunManager());
    } else if (pRun->IsPhase(&zCVhRunGs::ScorePhase)) {
      // Won after all: nothing more to see.
      run.won = true;
      pEngine->m_bQuit = 1;
    } else if (pRun->IsPhase(&zCVhRunGs::GameOverPhase) && run.boardsOpenFrames > 3 && pRun->m_pGameOverRestart) {
      if (g_oPointer.ClickStep(*pRun->m_pGameOverRestart)) run.restartClicked = true;
    }
  } else if (auto* pCampaign = dynamic_cast<zCVhCampaignGs*>(pTop); pCampaign && pCampaign->m_pCampaignPanel) {
    if (pCampaign->m_pCampaignPanel->IsOpen() && pCampaign->IsPhase(&zCVhCampaignGs::MainPhase))
      zVhStartMissionStep(g_oPointer, *pCampaign, 0);
  }
  if (run.frames > 3000) {
    run.forcedEnd = true;
    pEngine->m_bQuit = 1;
  }
}

void RunTheProgramThroughALostDelivery() {
  const zCVhSteppedClock clock;
  zTestFolder saves;
  EXPECT_EQ(RunTheProgram(saves, &LoseTheDelivery), 0);

  const zSLossRun& run = g_oLoss;
  EXPECT_FALSE(run.forcedEnd);
  EXPECT_TRUE(run.played);
  EXPECT_FALSE(run.won) << "the delivery was won with " << run.recycler.recycleClicks << " recycle clicks";
  ASSERT_GE(run.boardsOpenFrames, 3) << "both game-over boards came and opened";
  const zSSamplePictureFamily& upper = zSamplePictureFamilyOf("UI\\UI_GameOver_panel_up.png");
  const zSSamplePictureFamily& lower = zSamplePictureFamilyOf("UI\\UI_GameOver_panel_down.png");
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(run.upper[k], upper.m_aColour[k], 3) << "upper board channel " << k;
    EXPECT_NEAR(run.lower[k], lower.m_aColour[k], 3) << "lower board channel " << k;
  }
  EXPECT_GE(run.recycler.recycleClicks, 2) << "both cargo bays recycled from their menus";
  EXPECT_EQ(run.reasonId, zCVhRunPlay::kLostCargo);
  EXPECT_EQ(run.reason, "The cargo is lost");
  EXPECT_TRUE(run.restartClicked);
  EXPECT_TRUE(run.backInWarmup) << "the restart of a warm-up mission returns to its warm-up";
}

// ---- A damaged profile through Play ----------------------------------------------------------------

struct zSDamagedProfileRun {
  int frames = 0;
  int stage = 0;  // 0 to Play, 1 in the campaign (then back to the menu's Quit)
  int campaignOpenFrames = 0;
  bool escapeSent = false;
  bool quitClicked = false;
  bool forcedEnd = false;
  // Read back in the menu after the campaign, while the program's classes are there to read it.
  bool fileRead = false;
  zUInt32 listedCredit = 0, savedCredit = 0;
  bool listedDefaultKeys = false, savedDefaultKeys = false;
};
zSDamagedProfileRun g_oDamaged;

bool HasDefaultKeys(const zCVhPlayer& player) {
  const zCVhControlSettings defaults;
  return std::memcmp(player.m_oControlSettings.m_auKeybinding, defaults.m_auKeybinding, sizeof(defaults.m_auKeybinding)) == 0;
}

// Play on the menu, Escape on the campaign once it is open, Quit on the menu it closes back to.
void PlayADamagedProfile(zCGfxView& view, zIGame& game) {
  zSDamagedProfileRun& run = g_oDamaged;
  zRenderGameViewLayers(view, game);
  ++run.frames;
  auto* pEngine = dynamic_cast<zGlEngine*>(zGetEngine());
  if (!pEngine) return;
  zIGameState* pTop = game.GetTopState();
  if (auto* pMenu = dynamic_cast<zCVhMainMenuGs*>(pTop);
      pMenu && pMenu->m_apProfiles.GetCount() > 0 && pMenu->m_pMainPanel && pMenu->m_pMainPanel->IsOpen()) {
    if (run.stage == 0) {
      g_oPointer.ClickStep(*pMenu->m_pPlayButton);
    } else {
      if (!run.fileRead && pMenu->GetProfile(0)) {
        run.listedCredit = pMenu->GetProfile(0)->m_uSpaceCredit;
        run.listedDefaultKeys = HasDefaultKeys(*pMenu->GetProfile(0));
        zCVhPlayer saved;
        run.fileRead = saved.Load("Ann.sav"_zl, true);
        run.savedCredit = saved.m_uSpaceCredit;
        run.savedDefaultKeys = HasDefaultKeys(saved);
      }
      if (g_oPointer.ClickStep(*pMenu->m_pQuitButton)) run.quitClicked = true;
    }
  } else if (auto* pCampaign = dynamic_cast<zCVhCampaignGs*>(pTop); pCampaign && pCampaign->m_pCampaignPanel) {
    run.stage = 1;
    const bool bOpen = pCampaign->m_pCampaignPanel->IsOpen() &&
                       (pCampaign->m_pMissionBoard->IsOpen() || pCampaign->m_pCommunicationBoard->IsOpen());
    run.campaignOpenFrames = bOpen ? run.campaignOpenFrames + 1 : 0;
    if (run.campaignOpenFrames > 2 && !run.escapeSent) {
      g_oPointer.TapEscape();
      run.escapeSent = true;
    }
  }
  if (run.frames > 2000) {
    run.forcedEnd = true;
    pEngine->m_bQuit = 1;
  }
}

// A profile whose key bindings are damaged (one of them negative) loses nothing but those: the
// start sets the damaged bytes aside and keeps the profile under its name with its progress and the
// default keys; going through Play and the campaign saves nothing over the bytes set aside.
void RunTheProgramWithADamagedProfile() {
  zTestFolder saves;
  std::string text = zTestFolder::Read(std::string(ZTEST_SOURCE_DIR) + "/fuzz/corpus/player_file/full-text");
  const size_t at = text.find("m_auKeybinding[3]=");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, text.find('\n', at) - at, "m_auKeybinding[3]=-5");
  ASSERT_NE(text.find("m_uSpaceCredit=1234"), std::string::npos);
  std::filesystem::create_directories(saves / "Save/Player");
  zTestFolder::Write(saves / "Save/Player/Ann.sav", text);

  EXPECT_EQ(RunTheProgram(saves, &PlayADamagedProfile), 0);
  const zSDamagedProfileRun& run = g_oDamaged;
  EXPECT_FALSE(run.forcedEnd) << "stage " << run.stage;
  EXPECT_EQ(run.stage, 1) << "Play reached the campaign";
  EXPECT_TRUE(run.quitClicked);

  EXPECT_EQ(zTestFolder::Read(saves / "Save/Player/Ann.sav.damaged"), text) << "the damaged bytes stay whole";
  EXPECT_EQ(run.listedCredit, 1234u) << "the menu's profile kept its progress";
  EXPECT_TRUE(run.listedDefaultKeys) << "the damaged bindings fell back to the defaults";
  EXPECT_TRUE(run.fileRead) << "the profile was saved whole under its name";
  EXPECT_EQ(run.savedCredit, 1234u);
  EXPECT_TRUE(run.savedDefaultKeys);
  EXPECT_FALSE(std::filesystem::exists(saves / "Save/Player/Ann.sav.damaged2")) << "nothing else was set aside";
}

}  // namespace

TEST(zVhProgram, ADamagedProfileKeepsItsProgressThroughPlayAndItsBytesAreNeverSavedOver) {
  zRunInAFreshProcess(&RunTheProgramWithADamagedProfile);
}

TEST(zVhProgram, TheSplashThenTheMenuWhoseQuitButtonEndsTheProgram) { zRunInAFreshProcess(&RunTheProgramAndQuitFromTheMenu); }

TEST(zVhProgram, PlayReachesTheCampaignThenTheIntroRunAndItsPauseOverTheFrozenRun) {
  zRunInAFreshProcess(&RunTheProgramThroughTheCampaignAndTheIntro);
}

TEST(zVhProgram, TheIntroEndsThenADeliveryGoesFromItsWarmupThroughItsScoreBackToTheCampaign) {
  zRunInAFreshProcess(&RunTheProgramThroughTheIntroAndADelivery);
}

TEST(zVhProgram, ALostDeliveryShowsTheGameOverBoardsAndItsRestartReturnsToTheWarmup) {
  zRunInAFreshProcess(&RunTheProgramThroughALostDelivery);
}

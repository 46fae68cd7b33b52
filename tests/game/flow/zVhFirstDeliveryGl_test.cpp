// The whole program on the sample data root, played by a pilot who uses only what a player has:
// the pointer (moves and left clicks through the main window's events and the key source) and
// Escape. The game's clock is stepped a tenth of a second a frame. A new profile sits through the
// intro without touching anything: its cinematic ends, the ship flies to the track's end, and the
// campaign board comes by itself. The pilot then picks the first delivery on
// the mission board, clicks its start, reads dispatch's briefing and clicks Next, picks each free
// module in the warm-up and clicks it onto a cell where the preview shows green, clicks Start and
// flies; while a ship flies, the view is drawn for the frames read back (zVhDrawsTheView). What the
// pilot and the test read (screen positions, the preview's colour, the phases, the texts, the
// outcome) comes from the window tree and the scene, never from a call into the run.

#include "game/flow/zVhProgramStart.h"

#include "engine/app/zEngine.h"
#include "engine/app/zGame.h"
#include "engine/components/zCinematicGo.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glengine/zGlWindow.h"
#include "game/records/zSaveFolder.h"
#include "game/flow/zVhCampaignGs.h"
#include "game/flow/zVhDialogStates.h"
#include "game/run/zVhGameScene.h"
#include "game/flow/zVhMainMenuGs.h"
#include "game/records/zVhPlayer.h"
#include "game/flow/zVhRootGs.h"
#include "game/flow/zVhRunGs.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/run/zVhAsteroidEntity.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhRunWarmup.h"
#include "game/run/zVhStarfighterEntity.h"
#include "game/ship/zVhAIShip.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestProcess.h"
#include "zVhTestClock.h"
#include "zVhTestPilot.h"
#include "zVhTestPointer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

zCVhTestPointer g_oPilot;

// What dispatch tells a new player when the first delivery is started, as the sample campaign
// words it.
constexpr zCStringView kFirstBriefing =
    "Place the free modules on the green cells, then press Launch. Collect hex nuts on the way."_zl;

struct zSPilotRun {
  int frames = 0;
  int stage = 0;  // 0 menu, 1 intro, 2 campaign, 3 delivery, 4 campaign again
  bool escapeInIntro = false;
  bool introCinematic = false;
  int introFrames = 0;
  zUInt32 stateAfterIntro = 0;
  zUInt32 placed = 0;        // free modules the warm-up counts as placed when Start was clicked
  zUInt32 total = 0;
  bool startClicked = false;
  bool played = false;
  zSVhSeenInRun seen;
  int probes = 0, flatFrames = 0;
  int firstFlatFrame = -1, firstFlatStage = -1;
  bool scoreOpened = false;
  zUInt32 messagesOverScore = 0;
  bool gameOver = false;
  zUInt32 stars = 0;
  bool continueClicked = false;
  bool missionDone = false;
  bool nextUnlocked = false;
  bool forcedEnd = false;
  int nextClicks = 0;
  zInt32 lostReason = -1;
  zFloat lostAt = 0.0f;
  bool campaignBoard = false;
  // The board's marker of a briefing, shown beside the first delivery when Start was clicked; the
  // briefing's line on screen; Next clicked while it was.
  bool briefingMarked = false;
  bool briefingShown = false;
  int briefingNextClicks = 0;
  // The warm-up's free modules clicked onto cells the preview shows green.
  zSVhWarmupHand hand;
  bool flying = false;  // a run's ship flying (the intro's or a delivery's) at the last frame
};
zSPilotRun g_oPilotRun;
zSPilotRun g_oSecondRun;
// Only the intro, up to the campaign board it hands over to.
bool g_bIntroOnly = false;
// After the first delivery, the next one of the first company is flown too.
bool g_bSecondDelivery = false;
zInt32 g_iSecondMission = -1;
// The company whose first open delivery is flown second.
zInt32 g_iSecondCompany = 0;

// The warm-up: the first entry with something left is picked by its button; the pointer then goes
// from one marked spot to the next and clicks where the preview shows green; then Start.
void PlayTheWarmup(zSPilotRun& run, zCVhRunGs& state) {
  zCVhRunWarmup& warmup = state.m_oWarmup;
  zCVhRunManager& manager = state.m_pGameScene->GetRunManager();
  if (!warmup.m_pStartBoard || !warmup.m_pSetupBoard || !warmup.m_pSetupBoard->IsOpen()) return;
  if (warmup.GetRemainingCount() == 0) {
    // Clicked again while the warm-up goes on: a click without effect is repeated.
    if (warmup.m_pStartButtonPicture && warmup.m_pStartBoard->IsOpen()) {
      run.placed = warmup.GetTotalCount() - warmup.GetRemainingCount();
      run.total = warmup.GetTotalCount();
      if (g_oPilot.ClickStep(*warmup.m_pStartButtonPicture)) run.startClicked = true;
    }
    return;
  }
  run.hand.Step(g_oPilot, warmup, manager);
}

void Fly(zCGfxView& view, zIGame& game) {
  zSPilotRun& run = g_oPilotRun;
  // The last frame, still in the back buffer: the software driver presents by copying.
  if (zVhProbedFrame(run.frames) && run.stage >= 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    ++run.probes;
    if (zVhFlatFrame(view) && ++run.flatFrames == 1) {
      run.firstFlatFrame = run.frames;
      run.firstFlatStage = run.stage;
    }
  }
  if (zVhDrawsTheView(run.flying, run.frames)) zRenderGameViewLayers(view, game);
  ++run.frames;
  run.flying = false;
  auto* pEngine = dynamic_cast<zGlEngine*>(zGetEngine());
  if (!pEngine || !dynamic_cast<zCVhRootGs*>(game.GetState(0))) return;
  g_oPilot.m_bEscape = false;
  zIGameState* pTop = game.GetTopState();
  if (auto* pPrompt = dynamic_cast<zCVhGetPlayerNameGs*>(pTop); pPrompt && pPrompt->m_pCreateButton && !pPrompt->m_bDone) {
    g_oPilot.ClickStep(*pPrompt->m_pCreateButton);
  } else if (auto* pMenu = dynamic_cast<zCVhMainMenuGs*>(pTop);
             pMenu && pMenu->m_apProfiles.GetCount() > 0 && pMenu->m_pMainPanel && pMenu->m_pMainPanel->IsOpen()) {
    if (run.stage >= 4 && !g_bSecondDelivery) {
      pEngine->m_bQuit = 1;
      return;
    }
    if (run.stage == 2) run.stage = 1;
    g_oPilot.ClickStep(*pMenu->m_pPlayButton);
  } else if (auto* pRun = dynamic_cast<zCVhRunGs*>(pTop); pRun && pRun->m_pGameScene) {
    zCVhRunManager& manager = pRun->m_pGameScene->GetRunManager();
    if (pRun->m_bIntroRun) {
      // Nothing pressed: the intro ends by itself.
      run.stage = 1;
      run.flying = true;
      ++run.introFrames;
      run.introCinematic = run.introCinematic || (pRun->m_pIntroCinematic && pRun->m_pIntroCinematic->Sc_IsPlayingCinematic());
    } else if (run.stage >= 5) {
      run.stage = 6;
      zSPilotRun& second = g_oSecondRun;
      if (pRun->IsPhase(&zCVhRunGs::WarmupPhase)) {
        PlayTheWarmup(second, *pRun);
      } else if (pRun->IsPhase(&zCVhRunGs::PlayPhase)) {
        run.flying = true;
        second.played = true;
        second.seen.Probe(manager);
      } else if (pRun->IsPhase(&zCVhRunGs::GameOverPhase)) {
        second.gameOver = true;
        second.lostReason = pRun->m_iGameOverReason;
        second.lostAt = manager.m_pTrack ? manager.m_pTrack->m_fTrackPos : -1.0f;
        pEngine->m_bQuit = 1;
      } else if (pRun->IsPhase(&zCVhRunGs::ScorePhase)) {
        zCVhRunScore& score = pRun->m_oScore;
        if (score.m_pScoreBoard && score.m_pScoreBoard->IsOpen()) {
          second.scoreOpened = true;
          second.stars = score.m_uStarCount;
          // The second delivery is won once its score board is out.
          pEngine->m_bQuit = 1;
        }
      }
    } else {
      run.stage = 3;
      if (pRun->IsPhase(&zCVhRunGs::WarmupPhase)) {
        PlayTheWarmup(run, *pRun);
      } else if (pRun->IsPhase(&zCVhRunGs::PlayPhase)) {
        run.flying = true;
        run.played = true;
        run.seen.Probe(manager);
      } else if (pRun->IsPhase(&zCVhRunGs::GameOverPhase)) {
        run.gameOver = true;
        run.lostReason = pRun->m_iGameOverReason;
        run.lostAt = manager.m_pTrack ? manager.m_pTrack->m_fTrackPos : -1.0f;
        pEngine->m_bQuit = 1;
      } else if (pRun->IsPhase(&zCVhRunGs::ScorePhase)) {
        zCVhRunScore& score = pRun->m_oScore;
        if (score.m_pScoreBoard && score.m_pScoreBoard->IsOpen()) {
          run.scoreOpened = true;
          run.stars = score.m_uStarCount;
          run.messagesOverScore = std::max(run.messagesOverScore, manager.m_oMessageBoxManager.GetShownCount());
        }
        // Continue once the stars are out, clicked again until the board goes.
        if (run.scoreOpened && score.m_uStarsShown >= 5 && score.m_pContinueButton &&
            g_oPilot.ClickStep(*score.m_pContinueButton))
          run.continueClicked = true;
      }
    }
  } else if (auto* pCampaign = dynamic_cast<zCVhCampaignGs*>(pTop); pCampaign && pCampaign->m_pCampaignPanel) {
    zCVhPlayer* pPlayer = pCampaign->m_pPlayer;
    if (run.stage == 1) {
      run.stage = 2;
      run.stateAfterIntro = pPlayer ? pPlayer->m_uNewGameState : 0;
    }
    if (run.stage == 3) {
      run.stage = 4;
      run.missionDone = pPlayer && pPlayer->GetLevelReputation(0) > 0;
    }
    if (!pCampaign->m_pCampaignPanel->IsOpen() || !pCampaign->IsPhase(&zCVhCampaignGs::MainPhase)) return;
    if (g_bIntroOnly) {
      run.campaignBoard = true;
      pEngine->m_bQuit = 1;
      return;
    }
    if (run.stage == 4) {
      // The next delivery of the first company is open now.
      for (const auto& button : pCampaign->m_aaoMissionButtons[0])
        if (button.m_iMission != 0 && button.m_pButton && button.m_pButton->IsVisible() && !button.m_pButton->IsDisabled())
          run.nextUnlocked = true;
      if (!g_bSecondDelivery) {
        g_oPilot.m_bEscape = true;
        return;
      }
      run.stage = 5;
    }
    if (pCampaign->m_pfnPage == &zCVhCampaignGs::CommunicationPage) {
      // Read once the board is up, then its Next button clicked; a player who cannot reach it
      // leaves with Escape and comes back through Play, where the communication, told once, does
      // not come again.
      if (!pCampaign->m_pCommunicationBoard || !pCampaign->m_pCommunicationBoard->IsOpen()) return;
      const bool briefing = run.stage == 2 && zVhShowsText(kFirstBriefing);
      run.briefingShown = run.briefingShown || briefing;
      if (pCampaign->m_pNextButton && !pCampaign->m_pNextButton->IsDisabled() && run.nextClicks < 3) {
        if (g_oPilot.ClickStep(*pCampaign->m_pNextButton)) {
          ++run.nextClicks;
          run.briefingNextClicks += briefing ? 1 : 0;
        }
      } else {
        g_oPilot.m_bEscape = true;
        run.nextClicks = 0;
      }
      return;
    }
    const zInt32 wanted = run.stage >= 5 ? g_iSecondMission : 0;
    if (run.stage >= 5 && wanted < 0 && g_iSecondCompany > 0) {
      // Another company's missions: its tab, clicked, picks its first open one.
      for (const auto& button : pCampaign->m_aaoMissionButtons[g_iSecondCompany])
        if (button.m_iMission == pCampaign->m_iSelectedMission) g_iSecondMission = button.m_iMission;
      if (g_iSecondMission < 0 && pCampaign->m_apCompanyTabs[g_iSecondCompany])
        g_oPilot.ClickStep(*pCampaign->m_apCompanyTabs[g_iSecondCompany]);
      return;
    }
    if (run.stage >= 5 && wanted < 0) {
      for (const auto& button : pCampaign->m_aaoMissionButtons[0])
        if (button.m_iMission != 0 && button.m_pButton && button.m_pButton->IsVisible() && !button.m_pButton->IsDisabled()) {
          g_iSecondMission = button.m_iMission;
          break;
        }
      return;
    }
    if (pCampaign->m_iSelectedMission != wanted) {
      // Its button, or its company's tab while another company's list shows.
      for (std::size_t c = 0; c < std::size(pCampaign->m_aaoMissionButtons); ++c)
        for (const auto& button : pCampaign->m_aaoMissionButtons[c])
          if (button.m_iMission == wanted && button.m_pButton) {
            if (button.m_pButton->IsVisibleInTree()) g_oPilot.ClickStep(*button.m_pButton);
            else if (pCampaign->m_apCompanyTabs[c]) g_oPilot.ClickStep(*pCampaign->m_apCompanyTabs[c]);
          }
    } else if (pCampaign->m_pStartButton) {
      if (run.stage == 2 && pCampaign->m_pCommunicationMarker)
        run.briefingMarked = pCampaign->m_pCommunicationMarker->IsVisibleInTree();
      g_oPilot.ClickStep(*pCampaign->m_pStartButton);
    }
  }
  if (run.frames > (g_bSecondDelivery ? 5000 : 2500)) {
    run.forcedEnd = true;
    pEngine->m_bQuit = 1;
  }
}

// The program run with the pilot, a tenth of a second a frame.
void RunWithThePilot() {
  zTestFolder saves;
  zVhSetSaveRootFolder(zCStringView::FromSz(saves.Path().c_str()));
  const zCTestHook<zinput::IKeySource*> keys(&zinput::SetKeySource, &g_oPilot);
  const zCVhSteppedClock clock;
  char szProgram[] = "voidhaul";
  char* apszArgs[] = {szProgram, nullptr};
  EXPECT_EQ(zVhRunProgram(1, apszArgs, &Fly), 0);
  zVhSetSaveRootFolder(zCStringView());
}

// A new profile's intro with nothing pressed: the cinematic plays, ends, the ship flies to the
// track's end, and the campaign board comes with the profile past its intro.
void SitThroughTheIntro() {
  g_bIntroOnly = true;
  RunWithThePilot();
  const zSPilotRun& run = g_oPilotRun;
  EXPECT_FALSE(run.forcedEnd) << "stage " << run.stage << " after " << run.frames << " frames";
  EXPECT_TRUE(run.introCinematic) << "the intro played its cinematic";
  EXPECT_GT(run.introFrames, 40) << "for its four seconds at least";
  EXPECT_EQ(run.stateAfterIntro, 2u) << "the intro ended by itself";
  EXPECT_TRUE(run.campaignBoard) << "and the campaign board came";
}

void FlyTheFirstDelivery() {
  RunWithThePilot();
  const zSPilotRun& run = g_oPilotRun;
  EXPECT_FALSE(run.forcedEnd) << "stage " << run.stage << " after " << run.frames << " frames";
  EXPECT_TRUE(run.introCinematic) << "the intro played its cinematic";
  EXPECT_EQ(run.stateAfterIntro, 2u) << "the intro ended by itself and the campaign board came";
  EXPECT_TRUE(run.briefingMarked) << "the board marks the first delivery's briefing";
  EXPECT_TRUE(run.briefingShown) << "its briefing came on screen after Start";
  EXPECT_EQ(run.briefingNextClicks, 1) << "and went with one click on Next";
  EXPECT_GE(run.hand.greenClicks, 1);
  EXPECT_EQ(run.placed, run.total) << "every free module placed by a click";
  EXPECT_GT(run.total, 0u);
  EXPECT_TRUE(run.startClicked);
  EXPECT_TRUE(run.played);
  EXPECT_TRUE(run.seen.asteroids) << "asteroids came during the run";
  EXPECT_TRUE(run.seen.fighters) << "starfighters came during the run";
  EXPECT_FALSE(run.gameOver) << "lost for reason " << run.lostReason << " at track " << run.lostAt;
  EXPECT_TRUE(run.scoreOpened) << "the delivery was won";
  EXPECT_GT(run.stars, 0u);
  EXPECT_EQ(run.messagesOverScore, 0u) << "no message of the run stands over the score screen";
  EXPECT_TRUE(run.continueClicked);
  EXPECT_TRUE(run.missionDone) << "the campaign board shows the delivery done";
  EXPECT_TRUE(run.nextUnlocked) << "and the next one open";
  EXPECT_EQ(run.flatFrames, 0) << "of " << run.probes << " probed frames, the first at frame " << run.firstFlatFrame << " in stage " << run.firstFlatStage;
}

// The first delivery won as above, the pilot picks a delivery it opened on the campaign board, the
// first company's next one or another company's first (through its tab), and flies it the same way:
// its free modules placed by clicks, its rocks, fighters and pirate boarder on screen, its track flown
// to the score.
struct zSSecondDelivery {
  zInt32 m_iCompany;
  bool m_bPirate;
};
zSSecondDelivery g_oSecond;

void FlyTheSecondDelivery() {
  g_bSecondDelivery = true;
  g_iSecondCompany = g_oSecond.m_iCompany;
  RunWithThePilot();
  const zSPilotRun& first = g_oPilotRun;
  const zSPilotRun& run = g_oSecondRun;
  EXPECT_FALSE(first.forcedEnd) << "stage " << first.stage << " after " << first.frames << " frames";
  ASSERT_TRUE(first.scoreOpened) << "the first delivery was won";
  EXPECT_GT(g_iSecondMission, 0) << "a second delivery was open on the board";
  EXPECT_GT(run.total, 0u);
  EXPECT_EQ(run.placed, run.total) << "every free module placed by a click";
  EXPECT_TRUE(run.played);
  EXPECT_TRUE(run.seen.asteroids) << "asteroids came during the run";
  EXPECT_TRUE(run.seen.fighters) << "starfighters came during the run";
  EXPECT_EQ(run.seen.pirate, g_oSecond.m_bPirate) << "the pirate boarder";
  EXPECT_FALSE(run.gameOver) << "lost for reason " << run.lostReason << " at track " << run.lostAt;
  EXPECT_TRUE(run.scoreOpened) << "the second delivery was won";
  EXPECT_GT(run.stars, 0u);
}

}  // namespace

TEST(zVhFirstDelivery, TheIntroEndsByItselfAndHandsOverToTheCampaignBoard) { zRunInAFreshProcess(&SitThroughTheIntro); }

TEST(zVhFirstDelivery, APilotWinsTheFirstDeliveryWithClicksAndTheCampaignMovesOn) {
  zRunInAFreshProcess(&FlyTheFirstDelivery);
}

namespace {

class zVhSecondDelivery : public ::testing::TestWithParam<zSSecondDelivery> {};

TEST_P(zVhSecondDelivery, APilotThenWinsADeliveryTheFirstOpened) {
  g_oSecond = GetParam();
  zRunInAFreshProcess(&FlyTheSecondDelivery);
}

// The first company's second delivery, and the third company's first, which holds the pirate.
INSTANTIATE_TEST_SUITE_P(Campaign, zVhSecondDelivery,
                         ::testing::Values(zSSecondDelivery{0, false}, zSSecondDelivery{2, true}),
                         [](const ::testing::TestParamInfo<zSSecondDelivery>& info) {
                           return "Company" + std::to_string(info.param.m_iCompany) + (info.param.m_bPirate ? "WithPirate" : "");
                         });

}  // namespace

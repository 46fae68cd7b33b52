// Every delivery of the sample campaign, flown by a pilot who uses only what a player has: the
// pointer's moves and left clicks, through the main window's events and the key source. A profile
// with the earlier deliveries done (saved by the game's own profile saver) opens the campaign
// board; the pilot picks the delivery (its company's tab, then its button), clicks Start, reads
// dispatch's briefing and clicks Next, places the warm-up's free modules by clicks on cells the
// preview shows green, clicks Launch and flies. The game's clock is stepped a tenth of a second a
// frame; while the ship flies, the view is drawn for the frames read back (zVhDrawsTheView). What
// the pilot and the test read (screen positions, the preview's colour, the phases, the boards, the
// texts, the run's clock, the outcome) comes from the window tree and the scene, never from a call
// into the run.

#include "game/flow/zVhProgramStart.h"

#include "engine/app/zEngine.h"
#include "engine/app/zGame.h"
#include "engine/glengine/zGlEngine.h"
#include "game/records/zSaveFolder.h"
#include "game/flow/zVhCampaignGs.h"
#include "game/flow/zVhDialogStates.h"
#include "game/run/zVhGameScene.h"
#include "game/flow/zVhMainMenuGs.h"
#include "game/records/zVhPlayer.h"
#include "game/flow/zVhRootGs.h"
#include "game/flow/zVhRunGs.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhRunWarmup.h"

#include <gtest/gtest.h>

#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestProcess.h"
#include "zVhTestClock.h"
#include "zVhTestPilot.h"
#include "zVhTestPointer.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

// Named, as its neighbours in the batch have pilots of their own.
namespace zvhdeliveries {

// How the pilot flies once launched: with the free modules alone, or building more through the
// run's build menu as well (a category's key, the entry's key, a click on a cell the preview shows
// green): thrusters, as the race against the rank markers asks of a late delivery, or guns, as the
// fighters of a delivery that gives none ask.
enum class zEPiloting { kFreeModulesOnly, kBuildThrusters, kBuildGuns };

// A delivery after the first: its place in the library's missions, its company, whether it holds
// the pirate boarder, and how it is flown.
struct zSDelivery {
  const char* m_pszRun;
  zInt32 m_iMission;
  zInt32 m_iCompany;
  bool m_bPirate;
  zEPiloting m_ePiloting = zEPiloting::kFreeModulesOnly;
};

void PrintTo(const zSDelivery& delivery, std::ostream* os) { *os << delivery.m_pszRun; }

// What dispatch says when a delivery is started, as the sample campaign words it.
zCStringView BriefingOf(const zSDelivery& delivery) {
  static const struct {
    const char* run;
    zCStringView line;
  } briefings[] = {{"Run02", "Rocks drift across the lane. Keep the cargo whole."_zl},
                   {"Run03", "Fighters patrol this lane. A gun will help."_zl},
                   {"Run04", "Pirates want these crates. Raise a shield."_zl},
                   {"Run05", "Huge rocks split when hit. Keep out of their way."_zl},
                   {"Run06", "Two wings and a boarder wait for you."_zl},
                   {"Run07", "Everything the belt hides, at once. Good luck."_zl}};
  for (const auto& b : briefings)
    if (std::string(b.run) == delivery.m_pszRun) return b.line;
  return zCStringView();
}

// The reputation the profile holds for each delivery before the one flown: enough for the second
// tier's requirement.
constexpr zUInt32 kDoneReputation = 3;
constexpr int kFrameLimit = 4000;
// What the building pilot adds to the free modules, through the build menu's default keys: its
// category's key, then its entry's (the first entry 'Z', the second 'X').
struct zSBuildOrder {
  zInt32 m_iSlot;  // the library slot of the module built
  int m_iCategoryKey;
  int m_iEntryKey;
  int m_iCount;
};
constexpr zSBuildOrder kThrusterOrder{19, '3', 'X', 2};
constexpr zSBuildOrder kGunOrder{4, '1', 'Z', 5};

const zSBuildOrder* OrderOf(zEPiloting piloting) {
  return piloting == zEPiloting::kBuildThrusters ? &kThrusterOrder : piloting == zEPiloting::kBuildGuns ? &kGunOrder : nullptr;
}

struct zSDeliveryFlight {
  int frames = 0;
  bool inRun = false;
  bool back = false;  // on the campaign board again after the run
  int nextClicks = 0;
  // The delivery's briefing on screen after Start, and the clicks on Next while it was.
  bool briefingShown = false;
  int briefingNextClicks = 0;
  zSVhWarmupHand hand;
  zUInt32 placed = 0, total = 0;
  bool launched = false;
  bool played = false;
  int buildClicks = 0, keyFrames = 0;
  zUInt32 builtAtLaunch = 0, builtMost = 0;  // modules of the ordered kind on the ship, the pick's preview aside
  bool zonesLeft = false;  // zones still waiting when the track's end was reached
  zSVhSeenInRun seen;
  int probes = 0, flatFrames = 0, firstFlat = -1;
  bool flying = false;  // in the run's play phase at the last frame
  bool scoreShown = false;
  int playSeconds = -1;  // the run's clock on its console as the score board opens
  zUInt32 stars = 0;
  bool continued = false;
  bool missionDone = false;
  bool gameOver = false;
  zInt32 lostReason = -1;
  bool gameOverBoards = false;
  bool gameOverWords = false;
  bool forcedEnd = false;
  bool profileSaved = false;
};

zCVhTestPointer g_oHand;
zSDelivery g_oDelivery;
zSDeliveryFlight g_oFlight;

void Quit() {
  if (auto* pEngine = dynamic_cast<zGlEngine*>(zGetEngine())) pEngine->m_bQuit = 1;
}

// The campaign board: the dispatch's words read with Next (Escape when it cannot be reached), the
// delivery's company tab and button, then Start. Back from the run, the board's state is read.
void OnTheCampaignBoard(zSDeliveryFlight& flight, zCVhCampaignGs& campaign) {
  if (!campaign.m_pCampaignPanel->IsOpen() || !campaign.IsPhase(&zCVhCampaignGs::MainPhase)) return;
  const zInt32 wanted = g_oDelivery.m_iMission;
  if (flight.back) {
    flight.missionDone = campaign.m_pPlayer && campaign.m_pPlayer->GetLevelReputation(zUInt32(wanted)) > 0;
    Quit();
    return;
  }
  if (campaign.m_pfnPage == &zCVhCampaignGs::CommunicationPage) {
    // Read once the board is up, as a player reads it.
    if (!campaign.m_pCommunicationBoard || !campaign.m_pCommunicationBoard->IsOpen()) return;
    const bool briefing = zVhShowsText(BriefingOf(g_oDelivery));
    flight.briefingShown = flight.briefingShown || briefing;
    if (campaign.m_pNextButton && !campaign.m_pNextButton->IsDisabled() && flight.nextClicks < 3) {
      if (g_oHand.ClickStep(*campaign.m_pNextButton)) {
        ++flight.nextClicks;
        flight.briefingNextClicks += briefing ? 1 : 0;
      }
    } else {
      g_oHand.m_bEscape = true;
      flight.nextClicks = 0;
    }
    return;
  }
  if (campaign.m_iSelectedMission == wanted) {
    if (campaign.m_pStartButton) g_oHand.ClickStep(*campaign.m_pStartButton);
    return;
  }
  const zInt32 company = g_oDelivery.m_iCompany;
  for (const auto& button : campaign.m_aaoMissionButtons[company])
    if (button.m_iMission == wanted && button.m_pButton && button.m_pButton->IsVisibleInTree()) {
      g_oHand.ClickStep(*button.m_pButton);
      return;
    }
  if (campaign.m_apCompanyTabs[company]) g_oHand.ClickStep(*campaign.m_apCompanyTabs[company]);
}

// The seconds a clock label reads ("02:10" is 130), -1 when it reads no clock.
int ClockSeconds(zCUIWindow* label) {
  if (!label) return -1;
  int minutes = 0, seconds = 0;
  char end = 0;
  return std::sscanf(label->GetTitleRef().GetText(), "%d:%d%c", &minutes, &seconds, &end) == 2 ? minutes * 60 + seconds : -1;
}

// The modules of the library slot on the player's ship, without the preview of one being placed.
zUInt32 ModulesOn(zCVhRunManager& manager, zInt32 iSlot) {
  const auto* build = dynamic_cast<const zCVhBuildHexAbility*>(manager.m_oAbilityLauncher.m_pCurrent);
  const zCVhShipHex* preview = build ? build->m_pPreviewHex : nullptr;
  zUInt32 count = 0;
  if (zCVhShip* ship = manager.m_pPlayerShip)
    for (zCVhShipHex* hex = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); zCVhShip::zCHexList::NextOf(hex))
      count += hex != preview && hex->m_pSettings && hex->m_pSettings->m_iLibraryIndex == iSlot ? 1 : 0;
  return count;
}

// The build menu opened on the order's category and its entry picked, each by its key a frame
// apart; once its preview follows the pointer, a click where it shows green.
void BuildInTheRun(zSDeliveryFlight& flight, zCVhRunManager& manager, const zSBuildOrder& order) {
  if (flight.buildClicks >= order.m_iCount) return;
  if (auto* build = dynamic_cast<zCVhBuildHexAbility*>(manager.m_oAbilityLauncher.m_pCurrent); build && build->m_pPreviewHex) {
    if (flight.hand.Aim(g_oHand, *build, manager)) ++flight.buildClicks;
    return;
  }
  const int step = flight.keyFrames++ % 6;
  g_oHand.m_iKey = step == 0 ? order.m_iCategoryKey : step == 2 ? order.m_iEntryKey : 0;
}

void InTheRun(zSDeliveryFlight& flight, zCVhRunGs& state) {
  zCVhRunManager& manager = state.m_pGameScene->GetRunManager();
  flight.inRun = true;
  if (state.IsPhase(&zCVhRunGs::WarmupPhase)) {
    zCVhRunWarmup& warmup = state.m_oWarmup;
    if (!warmup.m_pStartBoard || !warmup.m_pSetupBoard || !warmup.m_pSetupBoard->IsOpen()) return;
    flight.placed = warmup.GetTotalCount() - warmup.GetRemainingCount();
    flight.total = warmup.GetTotalCount();
    if (warmup.GetRemainingCount() > 0) {
      flight.hand.Step(g_oHand, warmup, manager);
    } else if (warmup.m_pStartButtonPicture && warmup.m_pStartBoard->IsOpen() && g_oHand.ClickStep(*warmup.m_pStartButtonPicture)) {
      flight.launched = true;
    }
  } else if (state.IsPhase(&zCVhRunGs::PlayPhase)) {
    const zSBuildOrder* order = OrderOf(g_oDelivery.m_ePiloting);
    if (order) {
      const zUInt32 built = ModulesOn(manager, order->m_iSlot);
      if (!flight.played) flight.builtAtLaunch = built;
      flight.builtMost = std::max(flight.builtMost, built);
    }
    flight.played = true;
    flight.flying = true;
    flight.seen.Probe(manager);
    if (order) BuildInTheRun(flight, manager, *order);
  } else if (state.IsPhase(&zCVhRunGs::GameOverPhase)) {
    flight.gameOver = true;
    flight.lostReason = state.m_iGameOverReason;
    // Both boards come down over the run, the lower one last.
    if (state.m_pGameOverUpper && state.m_pGameOverLower && state.m_pGameOverUpper->IsOpen() &&
        state.m_pGameOverLower->IsOpen() && state.m_pGameOverLower->IsVisibleInTree()) {
      flight.gameOverBoards = true;
      flight.gameOverWords = state.m_pGameOverReason && state.m_pGameOverReason->IsVisibleInTree() &&
                             state.m_pGameOverReason->GetTitleRef().IsNotEmpty() && state.m_pGameOverTip &&
                             state.m_pGameOverTip->IsVisibleInTree() && state.m_pGameOverTip->GetTitleRef().IsNotEmpty();
      Quit();
    }
  } else if (state.IsPhase(&zCVhRunGs::ScorePhase)) {
    zCVhRunScore& score = state.m_oScore;
    if (score.m_pScoreBoard && score.m_pScoreBoard->IsOpen()) {
      if (!flight.scoreShown) {
        flight.zonesLeft = manager.m_pTrack && !manager.m_pTrack->m_oPendingZones.IsEmpty();
        flight.playSeconds = ClockSeconds(state.m_oPlay.m_pChronoLabel);
      }
      flight.scoreShown = true;
      flight.stars = score.m_uStarCount;
    }
    // Continue once the stars are out, clicked again until the board goes.
    if (flight.scoreShown && score.m_uStarsShown >= score.m_uStarCount && score.m_pContinueButton &&
        g_oHand.ClickStep(*score.m_pContinueButton))
      flight.continued = true;
  }
}

// A profile past the intro (with the modules the intro unlocks) and with every delivery before the
// one flown done, saved by the game's own saver once the program has built its classes, before its
// menu lists the profiles.
bool SaveTheProfile() {
  zCVhPlayer profile;
  profile.ResetProgress();
  profile.SetName("PILOT"_zl);
  profile.m_aoLevelScore.Resize(zUInt(g_oDelivery.m_iMission));
  for (zInt32 i = 0; i < g_oDelivery.m_iMission; ++i) profile.SetLevelReputation(zUInt32(i), kDoneReputation);
  zVhRecordSkippedIntro(profile);
  return profile.Save();
}

void Fly(zCGfxView& view, zIGame& game) {
  zSDeliveryFlight& flight = g_oFlight;
  if (flight.frames == 0) flight.profileSaved = SaveTheProfile();
  // The last frame, still in the back buffer: the software driver presents by copying.
  if (flight.inRun && zVhProbedFrame(flight.frames)) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    ++flight.probes;
    if (zVhFlatFrame(view) && ++flight.flatFrames == 1) flight.firstFlat = flight.frames;
  }
  if (zVhDrawsTheView(flight.flying, flight.frames)) zRenderGameViewLayers(view, game);
  ++flight.frames;
  flight.flying = false;
  if (!dynamic_cast<zCVhRootGs*>(game.GetState(0))) return;
  g_oHand.m_bEscape = false;
  g_oHand.m_iKey = 0;
  zIGameState* pTop = game.GetTopState();
  if (auto* pMenu = dynamic_cast<zCVhMainMenuGs*>(pTop);
      pMenu && pMenu->m_apProfiles.GetCount() > 0 && pMenu->m_pMainPanel && pMenu->m_pMainPanel->IsOpen()) {
    if (flight.inRun) Quit();
    else g_oHand.ClickStep(*pMenu->m_pPlayButton);
  } else if (auto* pRun = dynamic_cast<zCVhRunGs*>(pTop); pRun && pRun->m_pGameScene && !pRun->m_bIntroRun) {
    InTheRun(flight, *pRun);
  } else if (auto* pCampaign = dynamic_cast<zCVhCampaignGs*>(pTop); pCampaign && pCampaign->m_pCampaignPanel) {
    flight.back = flight.inRun;
    OnTheCampaignBoard(flight, *pCampaign);
  }
  if (flight.frames > kFrameLimit) {
    flight.forcedEnd = true;
    Quit();
  }
}

// The program run with the pilot on a save folder of its own.
void FlyTheDelivery() {
  zTestFolder saves;
  zVhSetSaveRootFolder(zCStringView::FromSz(saves.Path().c_str()));
  {
    const zCTestHook<zinput::IKeySource*> keys(&zinput::SetKeySource, &g_oHand);
    const zCVhSteppedClock clock;
    char szProgram[] = "voidhaul";
    char* apszArgs[] = {szProgram, nullptr};
    EXPECT_EQ(zVhRunProgram(1, apszArgs, &Fly), 0);
  }
  zVhSetSaveRootFolder(zCStringView());
}

// What every delivery shows on the way: its free modules placed by clicks, Launch clicked, rocks,
// fighters, the station and a particle burst in view, never a flat frame.
void ExpectAFullRun(const zSDeliveryFlight& flight) {
  EXPECT_TRUE(flight.profileSaved);
  EXPECT_FALSE(flight.forcedEnd) << "after " << flight.frames << " frames";
  EXPECT_TRUE(flight.briefingShown) << "the delivery's briefing came on screen after Start";
  EXPECT_EQ(flight.briefingNextClicks, 1) << "and went with one click on Next";
  EXPECT_GT(flight.total, 0u);
  EXPECT_EQ(flight.placed, flight.total) << "every free module placed by a click";
  EXPECT_GE(flight.hand.greenClicks, 1);
  EXPECT_TRUE(flight.launched);
  EXPECT_TRUE(flight.played);
  EXPECT_TRUE(flight.seen.asteroids) << "asteroids on screen";
  EXPECT_TRUE(flight.seen.fighters) << "starfighters on screen";
  EXPECT_TRUE(flight.seen.station) << "the station on screen";
  EXPECT_TRUE(flight.seen.particles) << "a hit or explosion burst on screen";
  EXPECT_EQ(flight.seen.pirate, g_oDelivery.m_bPirate) << "the pirate boarder";
  EXPECT_EQ(flight.flatFrames, 0) << "of " << flight.probes << " probed frames, the first at frame " << flight.firstFlat;
}

void WinTheDelivery() {
  FlyTheDelivery();
  const zSDeliveryFlight& flight = g_oFlight;
  ExpectAFullRun(flight);
  EXPECT_FALSE(flight.gameOver) << "lost for reason " << flight.lostReason;
  EXPECT_TRUE(flight.scoreShown) << "the score screen";
  EXPECT_GT(flight.stars, 0u);
  EXPECT_TRUE(flight.continued);
  EXPECT_TRUE(flight.missionDone) << "the campaign board shows the delivery done";
  EXPECT_FALSE(flight.zonesLeft) << "every zone spawned before the track's end";
  // Two to five minutes of play, by the clock on the run's console.
  EXPECT_GE(flight.playSeconds, 120);
  EXPECT_LE(flight.playSeconds, 300);
  if (const zSBuildOrder* order = OrderOf(g_oDelivery.m_ePiloting)) {
    EXPECT_EQ(flight.buildClicks, order->m_iCount);
    EXPECT_EQ(flight.builtMost, flight.builtAtLaunch + zUInt32(order->m_iCount)) << "built during the run";
  }
}

class zVhDelivery : public ::testing::TestWithParam<zSDelivery> {};

TEST_P(zVhDelivery, APilotWinsItWithClicksFromTheCampaignBoardToTheScore) {
  g_oDelivery = GetParam();
  zRunInAFreshProcess(&WinTheDelivery);
}

// The last delivery's slowest rank marker outruns a ship with only its free thrusters: it is won by
// building more. The fifth and sixth give no gun, send a wing that stays ahead of the ship and rocks
// that come at it: their pilot builds guns, which shoot them down.
constexpr zSDelivery kFifthDelivery{"Run05", 4, 0, false, zEPiloting::kBuildGuns};
constexpr zSDelivery kSixthDelivery{"Run06", 5, 1, true, zEPiloting::kBuildGuns};
constexpr zSDelivery kLastDelivery{"Run07", 6, 2, true, zEPiloting::kBuildThrusters};

INSTANTIATE_TEST_SUITE_P(Campaign, zVhDelivery,
                         ::testing::Values(zSDelivery{"Run02", 1, 0, false}, zSDelivery{"Run03", 2, 1, false},
                                           zSDelivery{"Run04", 3, 2, true}, kFifthDelivery, kSixthDelivery,
                                           kLastDelivery),
                         [](const ::testing::TestParamInfo<zSDelivery>& info) { return std::string(info.param.m_pszRun); });

// A delivery flown with its free modules placed (Launch needs them) and nothing more done, and the
// reason it is lost for.
struct zSLostDelivery {
  zSDelivery m_oDelivery;
  zInt32 m_iReason;
};

void PrintTo(const zSLostDelivery& lost, std::ostream* os) { *os << lost.m_oDelivery.m_pszRun; }

zInt32 g_iLostReason = -1;

// Lost, with both game-over boards down over the run, the reason and a tip on them.
void LoseTheDelivery() {
  FlyTheDelivery();
  const zSDeliveryFlight& flight = g_oFlight;
  ExpectAFullRun(flight);
  EXPECT_FALSE(flight.scoreShown);
  EXPECT_TRUE(flight.gameOver);
  EXPECT_EQ(flight.lostReason, g_iLostReason);
  EXPECT_TRUE(flight.gameOverBoards) << "both game-over boards open on screen";
  EXPECT_TRUE(flight.gameOverWords) << "with the reason and a tip";
}

class zVhUndefendedDelivery : public ::testing::TestWithParam<zSLostDelivery> {};

TEST_P(zVhUndefendedDelivery, APilotWhoOnlyPlacesTheFreeModulesLosesItWithTheGameOverBoards) {
  g_oDelivery = GetParam().m_oDelivery;
  g_oDelivery.m_ePiloting = zEPiloting::kFreeModulesOnly;
  g_iLostReason = GetParam().m_iReason;
  zRunInAFreshProcess(&LoseTheDelivery);
}

// The wing that stays and guns the fifth delivery's ship shoots its cargo away, the hexes nearest
// the wing, when no gun shoots the wing first; the rocks that come at the sixth delivery's ship break
// its cargo away when no gun breaks them first; the last delivery's slowest marker reaches the
// track's end first.
INSTANTIATE_TEST_SUITE_P(Campaign, zVhUndefendedDelivery,
                         ::testing::Values(zSLostDelivery{kFifthDelivery, zCVhRunPlay::kLostCargo},
                                           zSLostDelivery{kSixthDelivery, zCVhRunPlay::kLostCargo},
                                           zSLostDelivery{kLastDelivery, zCVhRunPlay::kLostTime}),
                         [](const ::testing::TestParamInfo<zSLostDelivery>& info) {
                           return std::string(info.param.m_oDelivery.m_pszRun);
                         });

}  // namespace zvhdeliveries

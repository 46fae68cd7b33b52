// The run state's phases with its warm-up, play and score records reporting by script: the phase
// each mission type starts in, the way from warm-up to score and back to the campaign, the game
// over with its boards, its tip and its door sound, restarts, the intro and its end, the backdrop's
// speed levels and the cameras of the back and front scenes.

#include "game/flow/zVhRunGs.h"

#include "engine/components/zCinematicGo.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhCampaignGs.h"
#include "game/flow/zVhGame.h"
#include "game/run/zVhGameScene.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBoard.h"
#include "game/run/zVhLevelSettingsGo.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhSpawn.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhPlayerShip.h"
#include "game/ship/zVhShipSettings.h"
#include "game/records/zRecordsTestSupport.h"
#include "zLogCapture.h"
#include "zTestResources.h"
#include "zVhMenuTestTexts.h"
#include "zVhTestKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The game-over texts of the menu keys, by index.
constexpr zEVhMenuText Key(zUInt32 index) { return static_cast<zEVhMenuText>(index); }

// A content library that counts the sounds it is asked to play.
class zCCountingLibrary : public zCVhLibraryGo {
 public:
  // Records the name and does not call the base class, so a test sees which sounds were asked for,
  // in order. Building the string from text and length copies it, so the entry doesn't depend on
  // how long the caller's view stays valid.
  void PlaySoundComponent(const zCStringView& name) override { m_asPlayed.emplace_back(name.GetText(), name.GetLength()); }
  std::vector<std::string> m_asPlayed;
};

// A 1080-line screen with the HUD's layers and texts, a library of one mission of each type (0 to
// 3, by index), and a named player whose saves go to the test's folder.
class zVhRunPhases : public zVhKeyTest {
 protected:
  // Links the fixture's own objects into the scene, its run manager and the library by plain
  // address. Whatever is linked here has to be unlinked in the destructor.
  zVhRunPhases() {
    m_pRoot->SetSize(1920, 1080);
    Hud().m_bReadsCursorFile = false;
    Hud().CreateLayers(m_pRoot.get());
    Hud().TakeWorkbooks();
    // Each mission's place in the list equals its type, which is what lets Start pass a type as
    // the mission index.
    for (zInt32 i = 0; i < 4; ++i) {
      m_aoMissions[i].m_iMissionType = i;
      m_oLibrary.m_apMissionData.Append(&m_aoMissions[i]);
    }
    m_oScene.m_pLibrary = &m_oLibrary;
    // An intro run starts this far before the track's zero: 7 here becomes a track position of -7
    // in the Escape test.
    m_oLibrary.m_fStartingDist = 7.0f;
    m_oPlayer.SetName("Ann"_zl);
    Run().m_pPlayer = &m_oPlayer;
    Run().m_pTrack = &m_oTrack;
  }
  ~zVhRunPhases() override {
    // The run goes first, while the player, track, library and HUD layers it was activated with
    // are still linked. The layers go before the root window they were created under, which is a
    // member and so outlives this body.
    m_pRun.reset();
    Run().m_pPlayer = nullptr;
    Run().m_pTrack = nullptr;
    m_oScene.m_pLibrary = nullptr;
    // The list holds addresses of the fixture's own mission array, so it is emptied here before
    // the members are destroyed.
    m_oLibrary.m_apMissionData.Clear();
    Hud().DestroyLayers();
    zTestResetResources();
  }
  zCVhRunManager& Run() { return m_oScene.GetRunManager(); }
  zCVhGameUiManager& Hud() { return Run().m_oHudManager; }

  // A run of the mission type, activated in front of the campaign.
  zCVhRunGs& Start(zInt32 iType) {
    // A second Start in one test destroys the earlier run once the new one is constructed, without
    // calling its OnDeactivate. References returned by the earlier Start dangle from then on.
    m_pRun = std::make_unique<zCVhRunGs>();
    m_pRun->m_pGameScene = &m_oScene;
    m_pRun->m_iMissionIndex = iType;
    m_pRun->m_pParent = &m_oCampaign;
    // Stays null unless a test sets it before Start; a run activated with null can still get its
    // cinematic from the level settings.
    m_pRun->m_pIntroCinematic = m_pIntroCinematic;
    m_pRun->m_bForeground = 1;
    // Comes after all the links, because activation already picks the first phase: the tests check
    // it straight after Start, without an update.
    m_pRun->OnActivate(&kZero);
    return *m_pRun;
  }
  void Step(zFloat fDt = 0.0f) {
    // Only the frame's length is passed on; the absolute time stays 0, so waits tested through
    // Step depend on the sum of the lengths.
    const zSTimePair time{fDt, 0.0f};
    m_pRun->Update(&time);
  }
  // The file name follows from the name "Ann" that the constructor gives the player.
  std::string PlayerFile() const { return m_oSaves.PlayerFolder() + "Ann.sav"; }
  static std::string Text(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

  static constexpr zSTimePair kZero{0.0f, 0.0f};
  zCFlowSaveRoot m_oSaves;
  // The indices run in blocks: 193 is the title, 194 to 196 the reasons, and from 197 three tips
  // for each reason. Reason 2 thus shows text 194 + 2 = 196 and one of the tips from 197 + 3 * 2 =
  // 203 to 205.
  zCVhMenuTestTexts m_oTexts{{Key(193), "Game over"},         {Key(194), "Cargo lost"},  {Key(195), "Out of time"},
                             {Key(196), "Ship destroyed"},    {Key(197), "cargo tip 1"}, {Key(198), "cargo tip 2"},
                             {Key(199), "cargo tip 3"},       {Key(200), "time tip 1"},  {Key(201), "time tip 2"},
                             {Key(202), "time tip 3"},        {Key(203), "ship tip 1"},  {Key(204), "ship tip 2"},
                             {Key(205), "ship tip 3"}};
  // Declared before the scene, so it is destroyed after the scene and its HUD manager.
  std::unique_ptr<zCUIWindow> m_pRoot{zNewUIWindow()};
  zCVhMissionDataGo m_aoMissions[4];
  zCCountingLibrary m_oLibrary;
  zCVhGameScene m_oScene;
  zCVhRunTrack m_oTrack;
  zCVhPlayer m_oPlayer;
  zCVhCampaignGs m_oCampaign;
  zCCinematicGo* m_pIntroCinematic = nullptr;
  std::unique_ptr<zCVhRunGs> m_pRun;
};

TEST_F(zVhRunPhases, EachMissionTypeStartsInItsPhase) {
  // With no cinematic set the run still begins in the intro phase; only an update moves it on.
  EXPECT_TRUE(Start(0).IsPhase(&zCVhRunGs::IntroPhase));
  EXPECT_TRUE(m_pRun->m_bIntroRun);
  EXPECT_TRUE(Start(1).IsPhase(&zCVhRunGs::WarmupPhase));
  EXPECT_TRUE(m_pRun->m_oWarmup.IsActive());
  EXPECT_TRUE(Start(2).IsPhase(&zCVhRunGs::StartPhase));
  // Types 2 and 3 share their first phase; the credits flag tells them apart.
  EXPECT_TRUE(Start(3).IsPhase(&zCVhRunGs::StartPhase));
  EXPECT_TRUE(m_pRun->m_bCreditsRun);
}

TEST_F(zVhRunPhases, AWarmupMissionGoesToPlayThenScoreThenBackToTheCampaignRaisingTheProfile) {
  // One below the highest value, so the delivered run has a step left to raise it, to 3.
  m_oPlayer.m_uNewGameState = 2;
  // Cleared so that the true value found at the end can only come from the run.
  m_oCampaign.m_bSelectNextMission = 0;
  zCVhRunGs& run = Start(1);
  ASSERT_NE(run.m_pWarmupButton, nullptr);
  EXPECT_TRUE(run.m_pWarmupButton->m_bVisible);
  // The click goes through the button's own handler, so this also covers the link from the button
  // to the end of the warm-up. The phase changes within the call, with no update between.
  static_cast<zCVhButton*>(run.m_pWarmupButton)->Click();
  EXPECT_TRUE(run.IsPhase(&zCVhRunGs::PlayPhase));
  EXPECT_FALSE(run.m_oWarmup.IsActive());
  EXPECT_FALSE(run.m_pWarmupButton->m_bVisible);

  zCGameScene* const pScene = Run().m_pScene;
  // The manager needs its scene here, since the closed score board queues the run's exit as a
  // deferred call, which the loop below flushes from this scene. The old pointer is put back at
  // the end.
  Run().m_pScene = &m_oScene;
  run.m_oPlay.ReportDelivered();
  EXPECT_TRUE(run.IsPhase(&zCVhRunGs::ScorePhase));
  EXPECT_FALSE(run.m_oPlay.IsPlaying());
  EXPECT_TRUE(run.m_oScore.m_bActive);
  EXPECT_EQ(run.m_oScore.m_pScoreBoard, nullptr) << "the ship flies on first";
  // Delivery alone writes nothing; the save appears only after the run is deactivated.
  EXPECT_FALSE(std::filesystem::exists(PlayerFile()));

  // 0.5 s frames: 8.0 s is not past the wait, 8.5 s is.
  for (int i = 0; i < 16; ++i) Step(0.5f);
  // 16 * 0.5 is exactly 8.0 in floating point, so this checks the limit itself: the wait must be
  // exceeded, not just reached.
  EXPECT_EQ(run.m_oScore.m_pScoreBoard, nullptr);
  Step(0.5f);
  ASSERT_NE(run.m_oScore.m_pScoreBoard, nullptr) << "the 17th update opens the score";
  EXPECT_TRUE(run.m_oScore.m_pScoreBoard->m_bVisible);
  EXPECT_TRUE(run.m_oScore.m_pScoreBoard->m_oPanel.m_bTargetOpen);
  EXPECT_FALSE(run.m_oScore.m_pPlayerPanel->m_bVisible) << "the panel waits for the board";

  run.m_oScore.OnContinue(nullptr);
  // Continue only starts the board closing. Up to 40 frames of 0.1 s give it 4 s to slide shut,
  // and each frame flushes the scene's calls, because the exit sets m_bDone from there.
  for (int i = 0; i < 40 && !run.m_bDone; ++i) {
    Step(0.1f);
    m_oScene.FlushDeferredCalls();
  }
  EXPECT_TRUE(run.m_bDone) << "the closed board queues the run's exit";
  EXPECT_FALSE(run.m_oScore.m_pScoreBoard->m_bVisible);
  // Deactivation is what raises the profile from 2 to 3, saves it and asks the campaign for the
  // next mission, so those checks must follow it.
  run.OnDeactivate(&kZero);
  EXPECT_EQ(m_oPlayer.m_uNewGameState, 3u);
  EXPECT_TRUE(std::filesystem::exists(PlayerFile()));
  EXPECT_TRUE(m_oCampaign.m_bSelectNextMission);
  EXPECT_EQ(run.m_oScore.m_pScoreBoard, nullptr) << "the score's boards go with the phase";
  Run().m_pScene = pScene;
}

TEST_F(zVhRunPhases, TheNewGameStateStopsAtThree) {
  m_oPlayer.m_uNewGameState = 3;
  zCVhRunGs& run = Start(2);
  // Bound by hand, so the report reaches OnDelivered whatever callbacks the start phase has set.
  run.m_oPlay.m_oCallbacks.m_oOnDelivered = zCVhRunPlay::zSCallback::Bind<&zCVhRunGs::OnDelivered>(&run);
  run.m_oPlay.ReportDelivered();
  ASSERT_TRUE(run.IsPhase(&zCVhRunGs::ScorePhase));
  run.OnDeactivate(&kZero);
  EXPECT_EQ(m_oPlayer.m_uNewGameState, 3u);
}

TEST_F(zVhRunPhases, ALostRunShowsItsReasonAndOneOfItsTips) {
  const struct {
    zInt32 iReason;
    const char* reason;
    const char* tipStart;
  } cases[] = {{0, "Cargo lost", "cargo tip "}, {1, "Out of time", "time tip "}, {2, "Ship destroyed", "ship tip "},
               {7, "Cargo lost", "cargo tip "}};
  // Reason 7 lies outside the known 0 to 2 and must fall back to the texts of reason 0 instead of
  // reading past them.
  for (const auto& c : cases) {
    zCVhRunGs& run = Start(1);
    // Ends the warm-up directly, without its button, because a loss is reported from the play.
    run.OnWarmupDone(0);
    run.m_oPlay.ReportLost(c.iReason);
    ASSERT_TRUE(run.IsPhase(&zCVhRunGs::GameOverPhase)) << c.iReason;
    EXPECT_EQ(Text(run.m_pGameOverReason->GetTitleRef()), c.reason);
    // rfind with start position 0 returns 0 only if the text begins with the prefix. Which of the
    // three tips is shown is left open, so only the part they share is compared.
    EXPECT_EQ(Text(run.m_pGameOverTip->GetTitleRef()).rfind(c.tipStart, 0), 0u) << Text(run.m_pGameOverTip->GetTitleRef());
    EXPECT_TRUE(run.m_pGameOverUpper->m_bVisible);
    // The boards are already visible but still slid out; the wait has to pass before they move.
    EXPECT_TRUE(run.m_pGameOverUpper->IsClosed());
    EXPECT_TRUE(run.m_pGameOverLower->IsClosed());
  }
}

TEST_F(zVhRunPhases, TheGameOverWaitsThreeSecondsThenOpensTheUpperThenTheLowerBoardWithTwoDoorSounds) {
  zCVhRunGs& run = Start(1);
  run.OnWarmupDone(0);
  run.OnRunLost(2);
  constexpr zFloat kDt = 0.1f;
  int iFrame = 0;
  // 29 frames of 0.1 s make 2.9 s. Stopping one frame short keeps the check clear of the rounding
  // in a sum of tenths near 3.0.
  for (; iFrame < 29; ++iFrame) Step(kDt);
  EXPECT_FALSE(run.m_pGameOverUpper->m_oPanel.m_bTargetOpen) << "nothing before 3.0 s";
  EXPECT_TRUE(m_oLibrary.m_asPlayed.empty());
  // -1 means not seen yet, so each variable keeps the first frame in which its event shows. The
  // loop runs on to frame 200 to leave room for both slides and to catch any extra sound.
  int iUpperOpen = -1, iLowerStart = -1, iLowerOpen = -1;
  for (; iFrame < 200; ++iFrame) {
    Step(kDt);
    if (iUpperOpen < 0 && run.m_pGameOverUpper->IsOpen()) iUpperOpen = iFrame;
    if (iLowerStart < 0 && run.m_pGameOverLower->m_oPanel.m_bTargetOpen) {
      iLowerStart = iFrame;
      // Only one door sound has been asked for at this point; the second comes in a later frame.
      EXPECT_EQ(m_oLibrary.m_asPlayed.size(), 1u) << "the door as the lower board starts";
    }
    if (iLowerOpen < 0 && run.m_pGameOverLower->IsOpen()) iLowerOpen = iFrame;
  }
  EXPECT_TRUE(run.m_pGameOverUpper->m_oPanel.m_bTargetOpen);
  ASSERT_GE(iUpperOpen, 0);
  EXPECT_EQ(iLowerStart, iUpperOpen) << "the lower board starts once the upper is open";
  EXPECT_GT(iLowerOpen, iLowerStart);
  // Comparing the whole list also proves that no third sound follows in the remaining frames.
  EXPECT_EQ(m_oLibrary.m_asPlayed, (std::vector<std::string>{"eUI_DoorOut", "eUI_DoorOut"}));
}

TEST_F(zVhRunPhases, RestartFromTheGameOverReturnsToTheWarmupOrStraightToThePlay) {
  const struct {
    zInt32 iType;
    void (zCVhRunGs::*phase)(zUInt32, const zSTimePair*);
  } cases[] = {{1, &zCVhRunGs::WarmupPhase}, {3, &zCVhRunGs::PlayPhase}, {2, &zCVhRunGs::StartPhase}};
  // A warm-up mission goes back to its warm-up, type 3 directly to the play, and type 2 through
  // the start phase again.
  for (const auto& c : cases) {
    zCVhRunGs& run = Start(c.iType);
    // Activation sets this flag for type 3. Clearing it makes the mission type the only thing that
    // differs between the cases.
    run.m_bCreditsRun = 0;
    run.OnWarmupDone(0);
    run.OnRunLost(0);
    // 60 frames of 0.1 s give 6 s: the 3 s wait plus the time both boards need to slide in one
    // after the other.
    for (int i = 0; i < 60; ++i) Step(0.1f);
    ASSERT_TRUE(run.m_pGameOverLower->IsOpen());
    run.OnRestartClicked(nullptr);
    // The update after the click carries the restart out and clears the request, so a single press
    // cannot restart the run again.
    Step(0.1f);
    EXPECT_TRUE(run.IsPhase(c.phase)) << c.iType;
    EXPECT_FALSE(run.m_bRestartRequest);
    EXPECT_FALSE(run.m_pGameOverLower->m_bVisible) << "the boards leave at once";
    EXPECT_TRUE(run.m_pGameOverLower->IsClosed());
  }
}

TEST_F(zVhRunPhases, TheGameOverQuitClosesTheRun) {
  zCVhRunGs& run = Start(1);
  run.OnWarmupDone(0);
  run.OnRunLost(1);
  // Unlike the restart, quitting needs no update: the run is marked done within the click.
  run.OnQuitClicked(nullptr);
  EXPECT_TRUE(run.m_bDone);
}

TEST_F(zVhRunPhases, EscapeDuringTheIntroCinematicStartsTheRunHeldBehindTheStart) {
  zCCinematicGo cinematic;
  // Setting the player's flag is enough for the cinematic to count as playing, with no cinematic
  // data loaded.
  cinematic.m_oCinematicCpt.m_oCine.m_oPlayer.m_bIsPlaying = true;
  m_pIntroCinematic = &cinematic;
  zCVhRunGs& run = Start(0);
  Step(0.1f);
  EXPECT_TRUE(run.IsPhase(&zCVhRunGs::IntroPhase)) << "the cinematic plays on";
  Press(zKEY_ESCAPE, true);
  Step(0.1f);
  Press(zKEY_ESCAPE, false);
  EXPECT_TRUE(run.IsPhase(&zCVhRunGs::StartPhase));
  // Minus the library's starting distance of 7. An ordinary start puts the track at 0 and sets no
  // hold.
  EXPECT_FLOAT_EQ(m_oTrack.m_fTrackPos, -7.0f);
  EXPECT_TRUE(Run().m_bHold);
  EXPECT_TRUE(Run().m_bSecondHold);
  EXPECT_FALSE(cinematic.Sc_IsPlayingCinematic()) << "leaving the intro stops it";
  EXPECT_TRUE(run.m_oPlay.IsPlaying());
  // The intro's pause is the one that skips the intro.
  EXPECT_TRUE(run.m_oPlay.m_oCallbacks.m_oOnPause.IsSet());
  // No loss callback is bound in an intro run, so a reported loss has no way to the game over.
  EXPECT_FALSE(run.m_oPlay.m_oCallbacks.m_oOnLost.IsSet());
  run.OnDeactivate(&kZero);
  // The cinematic is a local that dies before the fixture's destructor runs, so the run pointing
  // at it must go first.
  m_pRun.reset();
}

// A frame's readers all see the Escape that skipped the intro going down: the run that starts in
// that frame lets it pass, and the pause opens only for a later press.
TEST_F(zVhRunPhases, TheEscapeThatSkipsTheIntroDoesNotPauseTheRunButTheNextOneDoes) {
  zCCinematicGo cinematic;
  cinematic.m_oCinematicCpt.m_oCine.m_oPlayer.m_bIsPlaying = true;
  m_pIntroCinematic = &cinematic;
  zCVhRunGs& run = Start(0);
  // The play needs its run manager, and the manager its scene, for a pause to be queued where the
  // test can count it.
  run.m_oPlay.m_pRunManager = &Run();
  Run().m_pScene = &m_oScene;
  // Counts every deferred call of the scene. It can stand for the pauses because this test expects
  // nothing else in the queue.
  const auto pauses = [&] { return m_oScene.m_oDeferredCalls.GetCount(); };
  zSInputKey& escape = zGetInputModule()->GetKey(zKEY_ESCAPE);
  const auto press = [&](zFloat fTime) {
    Press(zKEY_ESCAPE, true);
    // Each press gets its own time, 1.0 for the one that skips the intro and 2.0 for the next, so
    // the two can be told apart.
    escape.m_fPressTime = fTime;
  };
  press(1.0f);
  Step(0.1f);
  ASSERT_TRUE(run.IsPhase(&zCVhRunGs::StartPhase));
  // The key is still down here, so holding it over further frames must not count as a new press.
  Step(0.1f);
  EXPECT_EQ(pauses(), 0u) << "the run's first frames still see the press that skipped the intro";
  Press(zKEY_ESCAPE, false);
  Step(0.1f);
  press(2.0f);
  Step(0.1f);
  EXPECT_EQ(pauses(), 1u) << "a new press pauses";
  // Deactivation must withdraw the queued pause, which would otherwise run later against a run
  // that is no longer active.
  run.OnDeactivate(&kZero);
  EXPECT_EQ(pauses(), 0u) << "the stopped play takes back what it queued";
  Run().m_pScene = nullptr;
  m_pRun.reset();
}

TEST_F(zVhRunPhases, TheIntroRunsEndClosesTheRunAndMovesTheProfilePastTheIntro) {
  m_oPlayer.m_uNewGameState = 1;
  zCVhRunGs& run = Start(0);
  Step(0.1f);
  ASSERT_TRUE(run.IsPhase(&zCVhRunGs::StartPhase)) << "without a cinematic the intro starts at once";
  // The report switches to the end phase at once. The run is done only after the next update,
  // which finds no end cinematic to wait for.
  run.m_oPlay.ReportIntroRunDone();
  EXPECT_TRUE(run.IsPhase(&zCVhRunGs::IntroEndPhase));
  Step(0.1f);
  EXPECT_TRUE(run.m_bDone) << "no end cinematic";
  run.OnDeactivate(&kZero);
  // Finishing the intro moves the profile from 1 to 2, and as with a delivered mission this
  // happens on deactivation.
  EXPECT_EQ(m_oPlayer.m_uNewGameState, 2u);
  EXPECT_TRUE(std::filesystem::exists(PlayerFile()));
}

// The intro plays the cinematic its level settings name; while it plays the player's ship is hidden
// and the HUD shows no hex details. Both come back when the run starts. An active run state gives
// the run manager its play and warm-up records.
TEST_F(zVhRunPhases, TheIntroPlaysItsLevelsCinematicWithTheShipAndTheHexDetailsHidden) {
  zCCinematicGo cinematic;
  cinematic.m_oCinematicCpt.m_oCine.m_oPlayer.m_bIsPlaying = true;
  zCVhLevelSettingsGo settings;
  // The fixture's own cinematic pointer stays null in this test, so the run can only get the
  // cinematic from these settings.
  settings.m_pIntroCine.Bind(&cinematic, 0);
  Run().m_pLevelSettings = &settings;
  zCVhPlayerShipSettings design;
  zCVhPlayerShip ship(&design);
  Run().m_pPlayerShip = &ship;
  Hud().m_bHexDetails = false;

  zCVhRunGs& run = Start(0);
  EXPECT_EQ(run.m_pIntroCinematic, &cinematic);
  EXPECT_EQ(Run().m_pRunPlay, &run.m_oPlay);
  EXPECT_EQ(Run().m_pRunWarmup, &run.m_oWarmup);
  Step(0.1f);
  ASSERT_TRUE(run.IsPhase(&zCVhRunGs::IntroPhase)) << "the level's cinematic plays";
  EXPECT_FALSE(ship.IsShown());
  EXPECT_FALSE(Hud().m_bHexDetails);
  // Stands for the cinematic reaching its end by itself, the other way out of the intro besides
  // Escape.
  cinematic.m_oCinematicCpt.m_oCine.m_oPlayer.m_bIsPlaying = false;
  Step(0.1f);
  EXPECT_TRUE(run.IsPhase(&zCVhRunGs::StartPhase)) << "its end starts the run";
  EXPECT_TRUE(ship.IsShown());
  EXPECT_TRUE(Hud().m_bHexDetails);
  run.OnDeactivate(&kZero);
  // Both pointers lead to records inside the run state, so they have to be cleared before it is
  // destroyed.
  EXPECT_EQ(Run().m_pRunPlay, nullptr);
  EXPECT_EQ(Run().m_pRunWarmup, nullptr);
  // The run is destroyed before the manager's pointers are cleared and before the local ship,
  // settings and cinematic go out of scope.
  m_pRun.reset();
  Run().m_pPlayerShip = nullptr;
  Run().m_pLevelSettings = nullptr;
}

// A mission of another type shows the hex details from its start and hides no ship.
TEST_F(zVhRunPhases, ARunOtherThanTheIntroShowsTheHexDetailsAndTheShip) {
  zCVhPlayerShipSettings design;
  zCVhPlayerShip ship(&design);
  Run().m_pPlayerShip = &ship;
  // Starts as false, so the true value below has to come from the run.
  Hud().m_bHexDetails = false;
  zCVhRunGs& run = Start(1);
  Step(0.1f);
  EXPECT_TRUE(Hud().m_bHexDetails);
  EXPECT_TRUE(ship.IsShown());
  run.OnDeactivate(&kZero);
  m_pRun.reset();
  Run().m_pPlayerShip = nullptr;
}

// The intro's end tells the player's ship that the run is ending (it brakes out once the scene's
// calls run) and marks the run camera's end.
TEST_F(zVhRunPhases, TheIntroRunsEndSendsThePlayersShipIntoItsEndingAndMarksTheCamera) {
  Run().m_pScene = &m_oScene;
  Run().m_pLibrary = &m_oLibrary;
  zCVhRunCamera camera;
  Run().m_pCamera = &camera;
  zCVhSpawn spawn;
  spawn.m_pLibrary = &m_oLibrary;
  // The manager's scene, library and camera are set before this link, and the link is made before
  // the ship is spawned.
  spawn.LinkToRunManager(Run());
  zCVhPlayerShipSettings design;
  auto* ship = static_cast<zCVhPlayerShip*>(spawn.SpawnShip(design, zCVec3::Zero, nullptr, 1, true));
  ASSERT_TRUE(ship->m_oPlayerState == &zCVhPlayerShip::StatePlayerNormal);

  zCVhRunGs& run = Start(0);
  Step(0.1f);
  ASSERT_TRUE(run.IsPhase(&zCVhRunGs::StartPhase));
  EXPECT_FALSE(camera.m_bEndOfRun);
  run.m_oPlay.ReportIntroRunDone();
  ASSERT_TRUE(run.IsPhase(&zCVhRunGs::IntroEndPhase));
  EXPECT_TRUE(camera.m_bEndOfRun);
  EXPECT_TRUE(ship->m_oPlayerState == &zCVhPlayerShip::StatePlayerNormal) << "a posted call, not a direct switch";
  // Ending the intro run marks the camera directly but only posts the ship's change of state, so
  // the ship changes when the scene's queue runs.
  m_oScene.FlushDeferredCalls();
  EXPECT_TRUE(ship->m_oPlayerState == &zCVhPlayerShip::StatePlayerEnding);
  run.OnDeactivate(&kZero);
  m_pRun.reset();
  // The spawn is released while the manager still has its scene and library; the pointers are
  // cleared after it because the camera and spawn are locals.
  spawn.ReleaseFromRun();
  Run().m_pCamera = nullptr;
  Run().m_pLibrary = nullptr;
  Run().m_pScene = nullptr;
}

TEST_F(zVhRunPhases, AnOrdinaryStartPutsTheTrackAtZeroWithoutHolds) {
  // A value other than 0, so the check shows that the start resets the track.
  m_oTrack.m_fTrackPos = 12.0f;
  zCVhRunGs& run = Start(2);
  EXPECT_FLOAT_EQ(m_oTrack.m_fTrackPos, 0.0f);
  EXPECT_FALSE(Run().m_bHold);
  EXPECT_TRUE(run.m_oPlay.IsPlaying());
}

TEST_F(zVhRunPhases, ALevelThatDoesNotLoadIsReportedOnceAndTheRunGoesOn) {
  m_aoMissions[2].m_rMissionLevel.Set("Zt"_zl, "Runs\\Missing.level.zt"_zl);
  zCLogCapture log;
  // Built by hand because Start has no way to set the level reference before activation, when the
  // level is loaded. This run also has no parent campaign.
  auto run = std::make_unique<zCVhRunGs>();
  run->m_pGameScene = &m_oScene;
  run->m_iMissionIndex = 2;
  run->m_rMissionLevel = m_aoMissions[2].m_rMissionLevel;
  run->m_bForeground = 1;
  run->OnActivate(&kZero);
  EXPECT_EQ(run->m_pMissionLevel, nullptr);
  // The failed load leaves the level null but does not stop the start.
  EXPECT_TRUE(run->IsPhase(&zCVhRunGs::StartPhase));
  const std::string written = log.Written();
  EXPECT_NE(written.find("Run: the mission level \"Zt/Runs\\Missing.level.zt\" could not be loaded"), std::string::npos)
      << written;
  run->OnDeactivate(&kZero);
}

// The play's bonus catch circle hangs under the game scene's root in the library's bonus-catch
// material while the run is active; a library without that entry gets no circle and no line about it.
TEST_F(zVhRunPhases, TheBonusCatchCircleIsMadeInTheLibrarysMaterialAndGoesWithTheRun) {
  for (const bool bEntry : {true, false}) {
    SCOPED_TRACE(bEntry);
    if (bEntry) {
      // The circle's material is read from slot 5 of the library's list; the pass without the
      // entry leaves this slot empty.
      m_oLibrary.m_arMaterials[5].Set(">DYN"_zl, "bonus line catch"_zl);
      zGetMaterial(m_oLibrary.m_arMaterials[5].GetHandle(),
                   zCResourceRef(">DYN"_zl, "bonus line catch"_zl, zCMaterial::GetStaticMetaClass()));
    }
    // Capturing starts after the material is set up, so the text searched below holds only what
    // the run itself logs.
    zCLogCapture log;
    zCVhRunGs& run = Start(1);
    // Refers to a member of the run, so it is valid only until m_pRun is reset at the end of the
    // pass.
    const zCVhManualMesh& circle = run.m_oPlay.m_oBonusCatchCircle;
    EXPECT_EQ(circle.HasGeometry(), bEntry);
    if (bEntry) {
      const auto* mesh = static_cast<const zCMesh*>(circle.m_hMesh.Peek());
      ASSERT_NE(mesh, nullptr);
      EXPECT_EQ(mesh->m_hMaterial.Peek(), m_oLibrary.m_arMaterials[5].Peek());
      ASSERT_NE(circle.m_pGraphic, nullptr);
      EXPECT_EQ(m_oScene.m_oSceneGraph.m_oRoot.GetFirstObject(), circle.m_pGraphic) << "under the scene's root";
    }
    run.OnDeactivate(&kZero);
    EXPECT_FALSE(circle.HasGeometry()) << "the circle goes with the run";
    EXPECT_EQ(m_oScene.m_oSceneGraph.m_oRoot.GetObjectCount(), 0u);
    // The fixture's screens miss their pictures; the circle adds no line of its own.
    EXPECT_EQ(log.Written().find("aterial"), std::string::npos) << log.Written();
    m_pRun.reset();
    // Empties the slot again, so the second pass really runs without the entry.
    m_oLibrary.m_arMaterials[5] = zCTResourceRef<zCMaterial>();
  }
}

TEST(zVhRunGs, TheFrontBackdropsPieceFollowsTheRunSpeed) {
  // The limits are 1.2, 1.45, 1.8 and 2.25, and a speed exactly on a limit keeps the lower level:
  // 1.2 gives 0, 1.21 gives 1. The slow flag overrides the speed and gives level 5, even at 9.0.
  const struct {
    zFloat fSpeed;
    bool bSlow;
    zInt32 iLevel;
  } cases[] = {{0.0f, false, 0}, {1.2f, false, 0}, {1.21f, false, 1}, {1.45f, false, 1}, {1.46f, false, 2},
               {1.8f, false, 2}, {1.81f, false, 3}, {2.25f, false, 3}, {2.26f, false, 4}, {0.0f, true, 5},
               {1.21f, true, 5},  {9.0f, true, 5}};
  for (const auto& c : cases) EXPECT_EQ(zVhFrontSpeedLevel(c.fSpeed, c.bSlow), c.iLevel) << c.fSpeed << " " << c.bSlow;
}

TEST(zVhRunGs, TheBackAndFrontCamerasFollowTheGameCameraAtTheirSize) {
  zCCamera game;
  game.m_v3Target = zCVec3(100.0f, 0.0f, 300.0f);
  game.m_v3Position = zCVec3(100.0f, 50.0f, 280.0f);
  game.m_fFov = 1.1f;
  zCCamera back;
  // The size factor divides the target but not the camera's offset from it. (100, 0, 300) / 100
  // gives (1, 0, 3), while the offset stays (0, 50, -20), so the camera stands at (1, 50, -17) at
  // a distance of sqrt(2900), about 53.9.
  zVhFollowCamera(game, 100.0f, back);
  EXPECT_EQ(back.m_v3Target, zCVec3(1.0f, 0.0f, 3.0f));
  EXPECT_EQ(back.m_v3Position - back.m_v3Target, game.m_v3Position - game.m_v3Target);
  EXPECT_FLOAT_EQ(back.m_fFov, 1.1f);
  EXPECT_FLOAT_EQ(back.m_fDistance, (game.m_v3Position - game.m_v3Target).GetNorm());
  EXPECT_FLOAT_EQ(back.m_fNear, 0.1f);

  // A camera on its target keeps a distance above 0; a size factor of 0 leaves the camera alone.
  zCCamera still;
  // Target and position coincide, so the computed distance would be 0 without a lower bound.
  still.m_v3Target = still.m_v3Position = zCVec3(5.0f, 5.0f, 5.0f);
  zVhFollowCamera(still, 5.0f, back);
  EXPECT_GT(back.m_fDistance, 0.0f);
  // Taken before the call with factor 0, which must return without dividing and leave the target
  // as it was.
  const zCVec3 before = back.m_v3Target;
  zVhFollowCamera(game, 0.0f, back);
  EXPECT_EQ(back.m_v3Target, before);
}

}  // namespace

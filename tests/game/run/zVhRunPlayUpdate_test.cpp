// The play's frame: the chrono and the race's rank markers in real time, the ship along the track,
// the speed rank at the end of the track, the ways to lose, Escape, cinematics, the race's boards
// and the pointer's buttons as the player's hand has them.

#include "game/hud/zVhBoard.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/board/zVhRunScore.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"
#include "../flow/zVhTestKeys.h"
#include "../ship/zVhKindRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// What the run state would have been told; like the run state, it may stop the play at an outcome.
struct zSOutcomes {
  // The reasons of a loss are small numbers recorded as they come, while the other events start at
  // 100, so one list can hold both without confusion.
  void OnDelivered(zInt32) { Told(kDelivered); }
  void OnLost(zInt32 iReason) { Told(iReason); }
  // A pause doesn't go through Told, so it never stops the play, even when stop is set.
  void OnPause(zInt32) { events.push_back(kPause); }
  void OnIntroRunDone(zInt32) { Told(kIntroDone); }
  // The event is recorded before the play is stopped, so the outcome that causes the stop is
  // itself in the list.
  void Told(zInt32 iEvent) {
    events.push_back(iEvent);
    if (stop) stop->Stop();
  }
  static constexpr zInt32 kDelivered = 100;
  static constexpr zInt32 kPause = 200;
  static constexpr zInt32 kIntroDone = 300;
  std::vector<zInt32> events;
  // Left null, the play runs on after an outcome, and everything a frame reports ends up in the
  // list.
  zCVhRunPlay* stop = nullptr;
};

// A race on the kind-run: thrusts 0.6, 1.0 and 2.0 for ranks A, B and C, the library's speed line
// through 0.5 at no thrust and twice the speed at thrust 3; a player ship with its core hex and one
// cargo hex, flying at speed 10 on a track of 1000.
struct zSRaceRun : zSVhKindRun {
  // The callbacks and the pointers to manager, library and ship are in place before Start. The
  // callbacks hold the address of outcomes, so a run can't be copied or moved.
  zSRaceRun() {
    library.m_fZeroThrustSpeed = 0.5f;
    library.m_fTwiceSpeedThrust = 3.0f;
    mission.m_iMissionType = 1;
    mission.m_afTrackObjThrust[0] = 0.6f;
    mission.m_afTrackObjThrust[1] = 1.0f;
    mission.m_afTrackObjThrust[2] = 2.0f;
    library.m_apMissionData.Append(&mission);
    manager.m_iMissionIndex = 0;
    // Core and cargo hex are both of kind 0 and so share this value, but only the hex in the
    // ship's cargo list counts: the capacity comes to 7, not 14.
    gos[0]->GetShipHexSettings()->m_uCargoValue = 7;
    ship = MakeShip();
    core = Add<zCVhShipHex>(*ship, 0, 0, 0);
    ship->m_v2RootCell = zCInt2(0, 0);
    ship->AppendCargoHex(Add<zCVhShipHex>(*ship, 0, 1, 0));
    ship->m_fSpeedRatio = 10.0f;
    manager.m_pPlayerShip = ship.get();
    track.m_fTrackLength = 1000.0f;
    play.m_pRunManager = &manager;
    play.m_pLibrary = &library;
    play.m_pPlayerShip = ship.get();
    zCVhRunPlay::zSCallbacks callbacks;
    callbacks.m_oOnDelivered = zCVhRunPlay::zSCallback::Bind<&zSOutcomes::OnDelivered>(&outcomes);
    callbacks.m_oOnLost = zCVhRunPlay::zSCallback::Bind<&zSOutcomes::OnLost>(&outcomes);
    callbacks.m_oOnPause = zCVhRunPlay::zSCallback::Bind<&zSOutcomes::OnPause>(&outcomes);
    callbacks.m_oOnIntroRunDone = zCVhRunPlay::zSCallback::Bind<&zSOutcomes::OnIntroRunDone>(&outcomes);
    play.SetCallbacks(callbacks);
    play.Start();
  }
  // The play stops before the flush, so calls still queued are dropped instead of told. Manager
  // and library belong to the base and outlive this struct's members, so their pointers to the
  // ship and the mission are taken out here.
  ~zSRaceRun() {
    play.Stop();
    manager.m_oHudManager.SetHoveredHex(nullptr);
    scene.FlushDeferredCalls();
    manager.m_pPlayerShip = nullptr;
    library.m_apMissionData.Clear();
  }
  // One frame, then what it queued.
  void Frame(zFloat dt) {
    play.Update(zSTimePair{dt, 0.0f});
    scene.FlushDeferredCalls();
  }

  zCVhMissionDataGo mission;
  std::unique_ptr<zCVhShip> ship;
  zCVhShipHex* core = nullptr;
  zSOutcomes outcomes;
  zCVhRunPlay play;
};

using zVhRunPlayUpdate = zVhKeyTest;

}  // namespace

// Up to thrust 1 the line runs from the zero-thrust speed to 1, so 0.6 gives 0.5 + 0.6 * 0.5 =
// 0.8. Above 1 it climbs by 1 / (3 - 1) for each unit of thrust: 2 gives 1.5, and 5 gives 1 + 4 /
// 2 = 3, past the thrust that doubles the speed.
TEST_F(zVhRunPlayUpdate, RankMarkerSpeedFollowsTheLibrarysSpeedLine) {
  struct zSCase {
    zFloat thrust, zero, twice, speed;
  };
  const zSCase cases[] = {{0.6f, 0.5f, 3.0f, 0.8f}, {1.0f, 0.5f, 3.0f, 1.0f}, {2.0f, 0.5f, 3.0f, 1.5f},
                          {0.0f, 0.5f, 3.0f, 0.5f}, {5.0f, 0.5f, 3.0f, 3.0f},
                          // A library without a slope above thrust 1 keeps speed 1 rather than dividing by 0.
                          {2.0f, 0.5f, 1.0f, 1.0f}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.thrust);
    EXPECT_FLOAT_EQ(zCVhRunPlay::RankMarkerSpeed(c.thrust, c.zero, c.twice), c.speed);
  }
}

TEST_F(zVhRunPlayUpdate, ChronoAndMarkersRunInRealTimeWhileTheShipRunsInTheScenesTime) {
  struct zSCase {
    const char* what;
    bool slowMotion;
    zFloat timeFactor, dt, realDt;
  };
  // Real time is dt divided by the time factor, 0.01 / 0.5 = 0.02, but only while the slow-motion
  // flag is set. The last row has the same factor without the flag and stays at 0.01.
  const zSCase cases[] = {{"normal time", false, 1.0f, 1.0f, 1.0f},
                          {"slow motion at half speed", true, 0.5f, 0.01f, 0.02f},
                          {"a slowed scene without the slow-motion flag", false, 0.5f, 0.01f, 0.01f}};
  const zFloat speeds[3] = {0.8f, 1.0f, 1.5f};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    zSRaceRun run;
    run.manager.m_bSlowMotion = c.slowMotion;
    run.scene.m_fTimeFactor = c.timeFactor;
    // Starting from 3 shows that the frame adds to the chrono and doesn't overwrite it.
    run.play.m_fChrono = 3.0f;
    run.Frame(c.dt);
    EXPECT_FLOAT_EQ(run.play.m_fChrono, 3.0f + c.realDt);
    for (zUInt32 i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(run.play.m_afRankTrackPos[i], speeds[i] * c.realDt) << "rank " << i;
    EXPECT_FLOAT_EQ(run.track.m_fTrackPos, 10.0f * c.dt) << "the ship at its speed times the frame's own dt";
    EXPECT_TRUE(run.outcomes.events.empty());
  }
}

TEST_F(zVhRunPlayUpdate, AMarkerJumpsTheLoopOfEachObjectiveItPasses) {
  struct zSCase {
    zFloat from, to;
  };
  // Rank B moves 10 in the frame; the objective at 100 has a loop of 50.
  const zSCase cases[] = {{95.0f, 155.0f}, {90.0f, 150.0f}, {100.0f, 110.0f}, {40.0f, 50.0f}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.from);
    zSRaceRun run;
    run.track.m_fTrackLength = 10000.0f;
    run.track.m_aoObjectiveLoops.Append({100.0f, 50.0f});
    run.play.m_afRankTrackPos[1] = c.from;
    run.Frame(10.0f);
    EXPECT_FLOAT_EQ(run.play.m_afRankTrackPos[1], c.to);
  }
}

TEST_F(zVhRunPlayUpdate, TheEndOfTheTrackRecordsTheSpeedRankTimeAndCapacityOnce) {
  struct zSCase {
    zFloat markers[3];
    zUInt32 rank;
  };
  // The ship reaches 1000 in the frame; the markers move 0.8, 1 and 1.5 meanwhile. Behind every
  // marker the rank stays as it was. Rank C past the end loses the race too, but the run state
  // stops the play at the first outcome.
  const zSCase cases[] = {{{1200.0f, 980.0f, 900.0f}, 1},
                          {{990.0f, 980.0f, 900.0f}, 0},
                          {{1200.0f, 1100.0f, 998.0f}, 2},
                          {{1200.0f, 1100.0f, 1050.0f}, 3}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.rank);
    zSRaceRun run;
    run.outcomes.stop = &run.play;
    // At speed 10 one second takes the ship from 990 to 1000 exactly, so reaching the end is
    // enough to arrive.
    run.track.m_fTrackPos = 990.0f;
    std::copy(std::begin(c.markers), std::end(c.markers), run.play.m_afRankTrackPos);
    run.play.m_fChrono = 99.0f;
    run.Frame(1.0f);
    EXPECT_EQ(run.manager.m_oRunData.m_uSpeedClass, c.rank);
    // The recorded time includes the arriving frame: 99 plus its one second.
    EXPECT_FLOAT_EQ(run.manager.m_oRunData.m_fRunTime, 100.0f);
    EXPECT_EQ(run.manager.m_oRunData.m_uContainerCapacity, 7u) << "a play that began without recording it";
    EXPECT_EQ(run.outcomes.events, std::vector<zInt32>{zSOutcomes::kDelivered});
  }
}

TEST_F(zVhRunPlayUpdate, TheScoreCountsTheSpeedRankTheRaceEndedWith) {
  zSRaceRun run;
  run.outcomes.stop = &run.play;
  run.gos[0]->GetShipHexSettings()->m_uSpaceCreditValue = 10;
  run.library.m_afSpeedCreditRatio[0] = 1.0f;
  run.library.m_afSpeedCreditRatio[1] = 2.0f;
  run.library.m_afSpeedCreditRatio[2] = 4.0f;
  run.mission.m_iCompanyIndex = 0;
  // ComputeResults needs a score entry for the level played, here the one at index 0.
  run.player.m_aoLevelScore.Resize(1);
  run.track.m_fTrackPos = 990.0f;
  // After the frame A is past the end and B at 981 isn't, so the race ends with rank 1, and the
  // credits are 10 * 2 = 20.
  const zFloat markers[3] = {1200.0f, 980.0f, 900.0f};
  std::copy(std::begin(markers), std::end(markers), run.play.m_afRankTrackPos);
  run.Frame(1.0f);
  zCVhRunScore score;
  score.m_pRunManager = &run.manager;
  score.ComputeResults();
  EXPECT_EQ(score.m_uCreditGain, 20u) << "rank B's credit ratio";
  EXPECT_EQ(score.m_uStarCount, 4u) << "two stars for rank B, two for the whole cargo";
}

TEST_F(zVhRunPlayUpdate, CargoLostOnTheWayLeavesTheCapacityThePlayStartedWith) {
  zSRaceRun run;
  run.outcomes.stop = &run.play;
  // Two cargo hexes at the start, one of them lost since.
  run.manager.m_oRunData.m_uContainerCapacity = 14;
  run.track.m_fTrackPos = 995.0f;
  run.Frame(1.0f);
  EXPECT_EQ(run.manager.m_oRunData.m_uContainerCapacity, 14u);
  EXPECT_EQ(run.outcomes.events, std::vector<zInt32>{zSOutcomes::kDelivered});
}

TEST_F(zVhRunPlayUpdate, ARunIsLostOnAnEmptyCoreAndARaceOnRankCOrItsCargo) {
  struct zSCase {
    const char* what;
    bool race, emptyCore, cargo, suspended;
    zFloat rankC;
    std::vector<zInt32> events;
  };
  // Only one reason is told in a frame, though several may hold. The empty core comes first: the
  // second row has no cargo and rank C past the end as well, yet gives only 2. Missing cargo comes
  // next, so rank C's arrival gives 1 only while cargo is left.
  const zSCase cases[] = {
      {"the core hex is gone", false, true, true, false, 0.0f, {2}},
      {"the core hex is gone in a race", true, true, false, false, 2000.0f, {2}},
      {"rank C arrived with cargo left", true, false, true, false, 1000.0f, {1}},
      {"rank C arrived without cargo", true, false, false, false, 1000.0f, {0}},
      {"the cargo is gone before rank C arrives", true, false, false, false, 10.0f, {0}},
      {"the race check is suspended", true, false, false, true, 1000.0f, {}},
      {"no cargo outside a race", false, false, false, false, 1000.0f, {}},
      {"a race going on", true, false, true, false, 10.0f, {}},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    zSRaceRun run;
    run.mission.m_iMissionType = c.race ? 1 : 2;
    // Only the cell's pointer is cleared and the hex itself lives on, so the cell can be given its
    // core back before the ship is destroyed.
    if (c.emptyCore) run.ship->m_oGrid.m_oGrid.FindCell(0, 0)->m_pHex = nullptr;
    if (!c.cargo) run.ship->m_apCargoHexes.Clear();
    run.ship->m_bRaceCheckSuspended = c.suspended;
    run.play.m_afRankTrackPos[2] = c.rankC;
    // The track is 1000 long, so a marker set to 1000 has arrived, while one at 10 is far from it.
    run.Frame(0.01f);
    EXPECT_EQ(run.outcomes.events, c.events);
    if (c.emptyCore) run.ship->m_oGrid.m_oGrid.FindCell(0, 0)->m_pHex = run.core;
  }
}

TEST_F(zVhRunPlayUpdate, OutcomesReachTheRunAfterTheFrameAndOnlyTheFirstOneCounts) {
  zSRaceRun run;
  // Escape is told after the frame, not inside it.
  Press(zKEY_ESCAPE, true);
  // Update is called without the flush, so the empty list shows that the pause is only queued at
  // this point.
  run.play.Update(zSTimePair{0.01f, 0.0f});
  Press(zKEY_ESCAPE, false);
  EXPECT_TRUE(run.outcomes.events.empty());
  run.scene.FlushDeferredCalls();
  EXPECT_EQ(run.outcomes.events, std::vector<zInt32>{zSOutcomes::kPause});
  run.outcomes.events.clear();

  // Rank C's arrival queues the loss every frame until the run state reacts; a play stopped
  // before the queued calls run tells nothing.
  run.play.m_afRankTrackPos[2] = 1000.0f;
  run.play.Update(zSTimePair{0.01f, 0.0f});
  run.play.Update(zSTimePair{0.01f, 0.0f});
  // Two losses are queued by now. The flush after the stop uses them up without telling anyone, so
  // the restarted play doesn't bring them back.
  run.play.Stop();
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(run.outcomes.events.empty()) << "a stopped play drops what it queued";
  run.play.Start();
  // The marker is still at the end after the restart, so a single new frame reports the loss
  // afresh, and exactly once.
  run.Frame(0.01f);
  EXPECT_EQ(run.outcomes.events, std::vector<zInt32>{1});
}

TEST_F(zVhRunPlayUpdate, TheIntrosTrackEndEndsTheIntroHeldAsItIsAndScoresNothing) {
  zSRaceRun run;
  run.outcomes.stop = &run.play;
  run.mission.m_iMissionType = 0;
  // The intro's start holds the run but keeps the ship flying.
  run.manager.m_bHold = true;
  run.manager.m_bKeepMoving = true;
  run.track.m_fTrackPos = 995.0f;
  // At speed 10 this frame gets the ship from 995 to 999, and the next one to 1001, past the end
  // at 1000.
  run.Frame(0.4f);
  EXPECT_TRUE(run.outcomes.events.empty()) << "short of the end";
  run.Frame(0.2f);
  EXPECT_EQ(run.outcomes.events, std::vector<zInt32>{zSOutcomes::kIntroDone});
  // A delivery would have recorded the one cargo hex's 7 here, so 0 shows that the intro's end
  // takes another path.
  EXPECT_EQ(run.manager.m_oRunData.m_uContainerCapacity, 0u) << "no delivery recorded";
}

TEST_F(zVhRunPlayUpdate, ACinematicFreezesShipAndMarkersUnlessTheyKeepMovingAndClosesTheBuildPanels) {
  struct zSCase {
    const char* what;
    bool hold, keepMoving, moves;
  };
  const zSCase cases[] = {{"no cinematic", false, false, true},
                          {"a cinematic", true, false, false},
                          {"a cinematic that keeps the run moving", true, true, true}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    zSRaceRun run;
    run.play.m_bControls = true;
    auto* panel = new zCUIWindow();
    // The panel starts visible, so a hidden one afterwards was closed by the frame.
    panel->SetVisibleNow(true);
    run.play.m_apCategoryPanels[0] = panel;
    run.manager.m_bHold = c.hold;
    run.manager.m_bKeepMoving = c.keepMoving;
    run.Frame(0.1f);
    // In 0.1 seconds the ship moves 10 * 0.1 = 1 and rank A's marker 0.8 * 0.1 = 0.08.
    EXPECT_FLOAT_EQ(run.track.m_fTrackPos, c.moves ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(run.play.m_afRankTrackPos[0], c.moves ? 0.08f : 0.0f);
    EXPECT_FLOAT_EQ(run.play.m_fChrono, 0.1f) << "the chrono runs on";
    // The HUD's details and the panels follow the hold alone. In the last row ship and markers
    // move on, yet both are hidden.
    EXPECT_EQ(run.manager.m_oHudManager.m_bHexDetails, !c.hold);
    EXPECT_EQ(panel->IsVisible(), !c.hold);
    run.play.ReleaseBuildMenu();
  }
}

TEST_F(zVhRunPlayUpdate, TheRankingBoardShowsBetweenObjectivesOfARaceAndTheObjectiveBoardDuringSpokenOnes) {
  // This value only marks the rows without an objective; for them the track's current objective
  // stays null.
  constexpr zInt32 kNoObjective = -2;
  struct zSCase {
    const char* what;
    bool race;
    zInt32 objective;
    bool rankingOpen, objectiveOpen;
  };
  const zSCase cases[] = {
      {"a race between objectives", true, kNoObjective, true, false},
      {"a race during a hex-nut objective", true, zCVhTrackObjectiveGo::kHexNut, false, true},
      {"a race during a dialogue", true, zCVhTrackObjectiveGo::kDialog, false, false},
      {"a delivery during the ship tutorial", false, zCVhTrackObjectiveGo::kShipTuto, false, false},
      {"a delivery during a destroy objective", false, zCVhTrackObjectiveGo::kDestroy, false, true},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    zSRaceRun run;
    run.mission.m_iMissionType = c.race ? 1 : 2;
    zCVhBoard ranking, objectiveBoard;
    // The boards start opposite to what is expected, so the frame has to change them. Outside a
    // race the ranking board starts closed instead, and the frame mustn't open it.
    ranking.m_oPanel.m_bTargetOpen = c.race && !c.rankingOpen;
    objectiveBoard.m_oPanel.m_bTargetOpen = !c.objectiveOpen;
    run.play.m_pRankingBoard = &ranking;
    run.play.m_pObjectiveBoard = &objectiveBoard;
    zCVhTrackObjectiveGo objective;
    objective.m_iObjectiveId = c.objective;
    if (c.objective != kNoObjective) run.track.m_pCurrentObjective = &objective;
    run.Frame(0.1f);
    EXPECT_EQ(ranking.m_oPanel.m_bTargetOpen, c.rankingOpen);
    EXPECT_EQ(objectiveBoard.m_oPanel.m_bTargetOpen, c.objectiveOpen);
    if (c.objectiveOpen) {
      EXPECT_TRUE(objectiveBoard.IsVisible());
    }
    // The markers need both a race and no objective running; then rank A moves 0.8 * 0.1 = 0.08.
    const zFloat moved = c.race && c.objective == kNoObjective ? 0.08f : 0.0f;
    EXPECT_FLOAT_EQ(run.play.m_afRankTrackPos[0], moved) << "the markers wait while an objective runs";
    // The objective is destroyed before the run, whose own teardown comes later, so the track must
    // let go of it here.
    run.track.m_pCurrentObjective = nullptr;
  }
}

TEST_F(zVhRunPlayUpdate, TheSecondaryButtonFollowsThePlayersHandAndStopsTheHoverPick) {
  struct zSCase {
    const char* what;
    bool invert;
    zInt32 key;
    bool hovered;
  };
  // The two buttons swap meaning for a left-handed player, so both pressed rows are the same
  // secondary button to the play and stop the pick.
  const zSCase cases[] = {{"no button", false, -1, true},
                          {"the right button of a right-handed player", false, zKEY_MOUSE_RIGHT, false},
                          {"the left button of a left-handed player", true, zKEY_MOUSE_LEFT, false}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    zSRaceRun run;
    run.play.m_bControls = true;
    run.player.m_oControlSettings.m_bInvertMouseButton = c.invert;
    if (c.key >= 0) Press(c.key, true);
    // The pointer rests on the ship's centre, over its core hex.
    run.manager.UpdateInputRecord();
    run.Frame(0.01f);
    // The keys belong to the input module that all rows share, so a button left down would carry
    // over into the next row.
    if (c.key >= 0) Press(c.key, false);
    EXPECT_EQ(run.manager.m_oHudManager.GetHoveredHex() == run.core, c.hovered);
  }
}

TEST_F(zVhRunPlayUpdate, TheCameraCentreKeyTurnsTheCameraToTheShipOncePerPressOutsideCinematics) {
  struct zSCase {
    const char* what;
    bool cinematic;
    int calls;
  };
  const zSCase cases[] = {{"pressed, then held", false, 1}, {"during a cinematic", true, 0}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    zSRaceRun run;
    run.play.m_bControls = true;
    run.manager.m_bHold = c.cinematic;
    run.player.m_oControlSettings.SetKey(0, zKEY_SPACE);
    int calls = 0;
    struct zSCount {
      void On(const void*) { ++*count; }
      int* count;
    } counter{&calls};
    // The ship makes its camera call through this receiver slot, so a counter put there sees each
    // turn without a real camera.
    run.ship->m_aoReceivers[zCVhShip::kRadarCall] = zCMemberCallback::Make<zSCount, &zSCount::On>(&counter);
    Press(zKEY_SPACE, true);
    run.Frame(0.01f);
    // Still down on the next frame: not a new press.
    zGetInputModule()->GetKey(zKEY_SPACE).m_bWentDown = false;
    run.Frame(0.01f);
    Press(zKEY_SPACE, false);
    EXPECT_EQ(calls, c.calls);
  }
}

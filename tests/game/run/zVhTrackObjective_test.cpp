/*
 * Drives a run's track objectives step by step, without a running game, and checks the state each
 * kind enters, its sounds, its HUD lines and what it leaves set on the ship, camera and build
 * menu. The tests build a run fixture, set an objective's fields, call BeginObjective, then
 * alternate between changing the world and calling UpdateState, because goals are judged in
 * updates. Later tests let the track itself run the keys: keys are added to the scene, the track
 * is bound to it, and Advance is given positions along the track. The last test works on the
 * message box manager alone. Objects on a test's stack are handed over as raw pointers, so the
 * tests detach some of them before they go.
 */
#include "engine/components/zCinematicGo.h"
#include "engine/components/zSoundTestModule.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhButton.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunPlay.h"
#include "game/run/zVhTrackMessageGo.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/run/zVhTrackZoneGo.h"
#include "game/ship/zVhKindRun.h"
#include "game/ship/zVhShipHex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zvhtrackobjective_test {

// The two sound numbers index the library's m_aoSoundCpts, and Heard() answers with the same
// numbers, so a test compares plain lists of them.
constexpr zInt32 kDoneSound = 27;
constexpr zInt32 kNewSound = 28;
// The library slot the fixture fills with its cannon. The build tutorial tests also use it as the
// hex index to look for.
constexpr zInt32 kCannonSlot = 4;

// A run with a player ship, whose track lists the keys given, and whose library's two objective
// sounds are heard.
struct zSObjectiveRun : zSVhKindRun {
  zSObjectiveRun() {
    // Registered ahead of the Bind calls below, which resolve sound references by name.
    zAddResourceManagerAttribute(zTestResourceManager<zCSound>());
    manager.m_pScene = &scene;
    track.m_pRunManager = &manager;
    auto cannon = std::make_unique<zCVhShipHexGo>();
    // Category 0 matches index 0 of the category buttons and panels that the build tutorial test
    // fills in. Changing one means changing the other.
    cannon->m_oShipHexSettings.m_iCategory = 0;
    Slot(kCannonSlot, std::move(cannon));
    for (zInt32 id : {kDoneSound, kNewSound}) {
      zCGoCptSound& sound = library.m_aoSoundCpts[id];
      sound.m_fGaspDuration = 0.0f;
      // The two entries get different names so that they bind to different sounds. Heard() tells
      // them apart by pointer and could not do so if both shared one resource.
      sound.m_oSoundRef.Set(">DYN"_zl, id == kDoneSound ? "done.wav"_zl : "new.wav"_zl);
      sound.m_oSoundRef.Bind();
    }
    ship = MakeShip();
    // The manager gets a plain pointer, while the fixture's unique_ptr keeps the ownership.
    manager.m_pPlayerShip = ship.get();
  }
  // Gives back the references bound in the constructor. The library belongs to the base, so it
  // still exists while this body runs.
  ~zSObjectiveRun() {
    for (zInt32 id : {kDoneSound, kNewSound}) library.m_aoSoundCpts[id].m_oSoundRef.Release();
  }

  // The objective sounds played since the last call, by library entry.
  std::vector<zInt32> Heard() {
    // Whatever is not the done sound is reported as kNewSound, so an unrelated sound would also
    // show up as 28. Clearing the plays afterwards makes an empty answer mean silence since the
    // previous call, not since the start.
    std::vector<zInt32> heard;
    for (const zSHeardPlay& play : audio.m_vPlays)
      heard.push_back(play.m_pSound == library.m_aoSoundCpts[kDoneSound].m_oSoundRef.Peek() ? kDoneSound : kNewSound);
    audio.m_vPlays.clear();
    return heard;
  }

  // The key stays owned by the test. Keys go in before Bind(), since binding is what fills the
  // track's lists from the scene.
  void Add(zCGameObject& key) { scene.AddObject(&key); }
  void Bind() { track.BindToScene(); }

  // Members are destroyed in reverse order and before the base, so the ship goes first, while the
  // audio module and the run it was made in still exist.
  zCCapturingAudioModule audio;
  std::unique_ptr<zCVhShip> ship;
};

// A step of a tenth of a second, short enough that it cannot use up the two seconds of the done
// state by itself.
const zSTimePair kStep{0.1f, 0.0f};
using Objective = zCVhTrackObjectiveGo;

TEST(zVhTrackObjective, AHexNutObjectiveMetAlreadyIsDoneInItsFirstUpdateAndFinishesTwoSecondsLater) {
  zSObjectiveRun run;
  // The goal is left at its default, which 150 hex nuts already meet.
  run.ship->m_fHexNuts = 150.0f;
  Objective objective;
  objective.m_iObjectiveId = Objective::kHexNut;
  objective.BeginObjective(run.manager);
  EXPECT_TRUE(objective.m_bBegun);
  EXPECT_EQ(run.Heard(), std::vector<zInt32>{kNewSound});
  EXPECT_TRUE(objective.GetState() == &Objective::StateHexNut);
  // Beginning enters StateHexNut even though the goal is met; the first update does the
  // comparison. It returns false because true is kept for the end of the done state, not for
  // reaching the goal.
  EXPECT_FALSE(objective.UpdateState(kStep));
  EXPECT_TRUE(objective.GetState() == &Objective::StateDone);
  EXPECT_EQ(run.Heard(), std::vector<zInt32>{kDoneSound});
  EXPECT_EQ(objective.m_iStage, Objective::kNoStage);
  // 1.5 s falls short of the two seconds, and the 0.5 s that follows completes them.
  EXPECT_FALSE(objective.UpdateState(zSTimePair{1.5f, 0.0f}));
  EXPECT_TRUE(objective.UpdateState(zSTimePair{0.5f, 0.0f})) << "two seconds after the done state began";
  // Ending detaches the objective from the run: both the manager pointer and the state are null
  // afterwards.
  objective.EndObjective();
  EXPECT_EQ(objective.m_pRunManager, nullptr);
  EXPECT_EQ(objective.GetState(), nullptr);
}

TEST(zVhTrackObjective, ADestroyObjectiveWaitsForSomethingToSpawnAndDie) {
  // The objective has to notice a living ship whether it was there at the start or came later, so
  // both orders are tried.
  for (const bool aliveAtStart : {false, true}) {
    SCOPED_TRACE(aliveAtStart ? "entered while something lives" : "entered with nothing alive");
    zSObjectiveRun run;
    zCVhTrackZoneGo zone;
    zCVhShip spawned(nullptr);
    // The zone's own list of spawned ships. The test fakes spawning and dying by appending to it
    // and clearing it, so no track has to advance.
    zCTArray<zCVhShip*>& alive = zone.m_oTrackZone.m_oSpawn.m_apShips;
    if (aliveAtStart) alive.Append(&spawned);
    Objective objective;
    objective.m_iObjectiveId = Objective::kDestroy;
    objective.m_pDestroyObj.Bind(&zone, zGOPTR_ACTIVATION);
    objective.BeginObjective(run.manager);
    ASSERT_TRUE(objective.GetState() == &Objective::StateDestroy);
    // With an empty list this update must not finish the objective: an empty list counts as
    // destroyed once something has been seen in it. With a ship present, the objective learns here
    // at the latest that something has lived.
    objective.UpdateState(kStep);
    if (!aliveAtStart) {
      EXPECT_TRUE(objective.GetState() == &Objective::StateDestroy) << "nothing has lived yet";
      alive.Append(&spawned);
      objective.UpdateState(kStep);
      EXPECT_TRUE(objective.GetState() == &Objective::StateDestroy);
    }
    // The list goes from one ship to none, which is the change the objective waits for.
    alive.Clear();
    objective.UpdateState(kStep);
    EXPECT_TRUE(objective.GetState() == &Objective::StateDone);
    objective.m_pDestroyObj.Unbind(zGOPTR_ACTIVATION);
  }
  // Without a zone the objective is done at once.
  zSObjectiveRun run;
  Objective objective;
  objective.m_iObjectiveId = Objective::kDestroy;
  objective.BeginObjective(run.manager);
  // Reached inside BeginObjective, with no update in between.
  EXPECT_TRUE(objective.GetState() == &Objective::StateDone);
}

TEST(zVhTrackObjective, CannonsFacingOneWayCountAsOneDirectionAndTheAngleIsTakenModSix) {
  zSObjectiveRun run;
  zCVhShip& ship = *run.ship;
  // Three cannons side by side at (-1,1), (0,1) and (1,1), placed with the same arguments
  // otherwise. They must give 1, since directions are counted and not cannons.
  for (int i = 0; i < 3; ++i) ship.AddHex(kCannonSlot, 0, zCInt2(i - 1, 1), true);
  for (int i = 0; i < 3; ++i) run.Frame(ship, 0.1f);
  EXPECT_EQ(Objective::CountCannonDirections(ship), 1u);
  zCVhShipHex* turned = ship.AddHex(kCannonSlot, 0, zCInt2(0, -1), true);
  for (int i = 0; i < 3; ++i) run.Frame(ship, 0.1f);
  // Written straight to the node. 7 mod 6 is 1, which differs from the direction the first three
  // share, so the count becomes 2.
  turned->m_oHexNode.m_uAngle = 7;
  EXPECT_EQ(Objective::CountCannonDirections(ship), 2u) << "angle 7 faces as angle 1";

  Objective objective;
  objective.m_iObjectiveId = Objective::kThrust;
  // Two goals that must hold together: two directions, which the ship already has, and a thrust of
  // 1.0.
  objective.m_uCanonObj = 2;
  objective.m_fThrustObj = 1.0f;
  objective.BeginObjective(run.manager);
  // Half the wanted thrust. The directions line is done (2 of 2) while the thrust line is still
  // active, and one unmet line keeps the objective in its state.
  ship.m_fLastThrust = 0.5f;
  objective.UpdateState(kStep);
  EXPECT_TRUE(objective.GetState() == &Objective::StateFinalCheck) << "thrust short";
  EXPECT_TRUE(objective.IsLineDone(0));
  EXPECT_TRUE(objective.IsLineActive(1));
  // Exactly the goal is enough; it need not be exceeded.
  ship.m_fLastThrust = 1.0f;
  objective.UpdateState(kStep);
  EXPECT_TRUE(objective.GetState() == &Objective::StateDone);
}

TEST(zVhTrackObjective, ADialogWithAMessageAndALoopCinematicCompletesOnTheMessage) {
  zSObjectiveRun run;
  zCVhTrackMessageScreenGo talk;
  zCCinematicGo loop;
  Objective objective;
  objective.m_iObjectiveId = Objective::kDialog;
  // With this set, beginning puts the manager into dialog mode, and completing the dialogue takes
  // it out again.
  objective.m_bDialogCineMode = true;
  objective.m_pDialogObj.Bind(&talk, zGOPTR_ACTIVATION);
  objective.m_pCinematicLoop.Bind(&loop, zGOPTR_ACTIVATION);
  zCVhRunCamera camera;
  // The manager needs a camera here because the end of the dialogue sets an aim point on it.
  run.manager.m_pCamera = &camera;
  objective.BeginObjective(run.manager);
  EXPECT_TRUE(run.manager.m_bDialogMode);
  EXPECT_TRUE(run.Heard().empty()) << "a dialogue is silent";
  for (int i = 0; i < 3; ++i) objective.UpdateState(kStep);
  EXPECT_TRUE(objective.GetState() == &Objective::StateDialog) << "whatever the cinematic does, the message decides";
  // Called directly in place of a box closing. The key is then closed, and the objective picks
  // that up in its next update.
  talk.OnClosed(nullptr);
  objective.UpdateState(kStep);
  EXPECT_TRUE(objective.GetState() == &Objective::StateDone);
  EXPECT_FALSE(run.manager.m_bDialogMode);
  EXPECT_TRUE(camera.m_bAimPointSet);
  EXPECT_TRUE(run.Heard().empty());
  // The camera was declared after the run and is destroyed before it, so the manager must not keep
  // pointing at it.
  run.manager.m_pCamera = nullptr;
  objective.m_pDialogObj.Unbind(zGOPTR_ACTIVATION);
  objective.m_pCinematicLoop.Unbind(zGOPTR_ACTIVATION);
}

TEST(zVhTrackObjective, AShipTutorialWithoutStageMessagesGoesStraightToDoneSilently) {
  zSObjectiveRun run;
  Objective objective;
  objective.m_iObjectiveId = Objective::kShipTuto;
  objective.BeginObjective(run.manager);
  // One update is enough to pass through the stages when none of them has a message. Neither the
  // new sound nor the done sound is played for this kind.
  objective.UpdateState(kStep);
  EXPECT_TRUE(objective.GetState() == &Objective::StateDone);
  EXPECT_TRUE(run.Heard().empty());
}

TEST(zVhTrackObjective, TheCameraTutorialNeedsAllFourSlidesThenTheCentring) {
  zSObjectiveRun run;
  zCVhRunCamera camera;
  run.manager.m_pCamera = &camera;
  Objective objective;
  objective.m_iObjectiveId = Objective::kCameraTuto;
  // The distance wanted in each of the four directions. A slide of exactly 5.0 counts as done.
  objective.m_fCameraScrollDist = 5.0f;
  objective.BeginObjective(run.manager);
  EXPECT_TRUE(camera.m_bSlideTracking);
  // The update comes before the distance is written, so the four passes see 0, 1, 2 and 3
  // directions finished and must all stay in the slide state. The fourth direction is seen by the
  // update after the loop.
  for (int direction = 0; direction < 4; ++direction) {
    objective.UpdateState(kStep);
    EXPECT_TRUE(objective.GetState() == &Objective::StateCameraSlide) << direction << " directions slid";
    camera.m_afSlideDistances[direction] = 5.0f;
  }
  objective.UpdateState(kStep);
  ASSERT_TRUE(objective.GetState() == &Objective::StateCameraCenter);
  // Changing stage swaps what the camera watches for: slide tracking goes off and the centring is
  // expected instead.
  EXPECT_FALSE(camera.m_bSlideTracking);
  EXPECT_TRUE(camera.m_bCentreExpected);
  objective.UpdateState(kStep);
  EXPECT_TRUE(objective.GetState() == &Objective::StateCameraCenter);
  // Setting an aim point is what counts as the centring. The update just before had none and
  // changed nothing.
  camera.SetAimPoint(zCVec3(0.0f, 3.0f, 0.0f));
  objective.UpdateState(kStep);
  EXPECT_TRUE(objective.GetState() == &Objective::StateDone);
  EXPECT_FALSE(camera.m_bCentreExpected);
  run.manager.m_pCamera = nullptr;
}

TEST(zVhTrackObjective, TheCameraTutorialsArrowsBlinkUntilTheirSlideIsDoneAndGoWithTheStage) {
  zSObjectiveRun run;
  zCVhRunCamera camera;
  run.manager.m_pCamera = &camera;
  Objective objective;
  objective.m_iObjectiveId = Objective::kCameraTuto;
  objective.m_fCameraScrollDist = 5.0f;
  objective.BeginObjective(run.manager);
  for (const zCVhBlinkPicture* arrow : objective.m_apArrows) {
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->IsVisible());
    EXPECT_TRUE(arrow->m_oBlink.m_bBlinking);
  }
  camera.m_bSlideTracking = true;
  // Minus 6 along z goes to index 1, past the 5.0 wanted, so that arrow alone disappears while the
  // stage goes on.
  camera.AddOffset(0.0f, 0.0f, -6.0f);
  objective.UpdateState(kStep);
  EXPECT_TRUE(objective.m_apArrows[0]->IsVisible()) << "up not slid yet";
  EXPECT_FALSE(objective.m_apArrows[1]->IsVisible()) << "down slid far enough";
  EXPECT_TRUE(objective.m_apArrows[2]->IsVisible());
  // One move can serve two directions: it adds 5 to one side and 5 to index 0. The next move goes
  // 5 back the other way. Distances build up per direction and do not cancel, or the net x of 0
  // would leave both sides undone.
  camera.AddOffset(-5.0f, 0.0f, 5.0f);
  camera.AddOffset(5.0f, 0.0f, 0.0f);
  objective.UpdateState(kStep);
  ASSERT_TRUE(objective.GetState() == &Objective::StateCameraCenter);
  for (const zCVhBlinkPicture* arrow : objective.m_apArrows) EXPECT_EQ(arrow, nullptr) << "gone with the stage";
  objective.EndObjective();
  run.manager.m_pCamera = nullptr;
}

// Kinds the file may hold but the game cannot run go to the done state at once, told once.
TEST(zVhTrackObjective, AnUnknownKindOrABuildTutorialWithoutItsButtonIsDoneWithAnError) {
  // The last field says whether an error is expected. Hex -1 is accepted silently. 99 names no hex
  // set up here, and kCannonSlot is a real hex whose button cannot be found because this test
  // attaches no zCVhRunPlay.
  struct Case {
    zInt32 kind;
    zInt32 hex;
    bool told;
  } cases[] = {{9, -1, true}, {-7, -1, true}, {Objective::kBuildTuto, -1, false}, {Objective::kBuildTuto, 99, true},
               {Objective::kBuildTuto, kCannonSlot, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", hex " << c.hex);
    zSObjectiveRun run;
    Objective objective;
    objective.m_iObjectiveId = c.kind;
    objective.m_iBuildTutoHexIndex = c.hex;
    // Captured around BeginObjective alone. The silent case requires an empty text, so other
    // output in this window would fail it.
    testing::internal::CaptureStderr();
    objective.BeginObjective(run.manager);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(!told.empty(), c.told) << told;
    EXPECT_TRUE(objective.GetState() == &Objective::StateDone);
    // The objective has been in the done state since it began, so a single step of exactly two
    // seconds finishes it.
    EXPECT_TRUE(objective.UpdateState(zSTimePair{2.0f, 0.0f}));
  }
}

TEST(zVhTrackObjective, TheHexMenuTutorialWaitsForARepairThenARecycling) {
  zSObjectiveRun run;
  Objective objective;
  objective.m_iObjectiveId = Objective::kHexMenuTuto;
  // Both locks are set first to show that beginning lifts the repair lock, without which the
  // player could not do what the tutorial asks.
  run.ship->m_bRepairLocked = run.ship->m_bRecycleLocked = true;
  objective.BeginObjective(run.manager);
  EXPECT_TRUE(run.ship->m_bRepairTutorial);
  EXPECT_FALSE(run.ship->m_bRepairLocked);
  // The calls carry a hex argument, but the objective reacts to the call itself, so null will do.
  zCVhShipHex* hex = nullptr;
  zPostMemberCall(run.scene.m_oDeferredCalls, objective.m_oHexRecycledCall, hex);
  // Posting only queues the call in the scene. Nothing reaches the objective until the queue is
  // flushed, so each check has to come after a flush.
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(objective.GetState() == &Objective::StateRepair) << "a recycling before the repair counts for nothing";
  zPostMemberCall(run.scene.m_oDeferredCalls, objective.m_oHexRepairedCall, hex);
  run.scene.FlushDeferredCalls();
  // The repair moves the tutorial on, and the ship's flags change with it: the repair flag is
  // cleared and the recycle flag set.
  ASSERT_TRUE(objective.GetState() == &Objective::StateRecycle);
  EXPECT_FALSE(run.ship->m_bRepairTutorial);
  EXPECT_TRUE(run.ship->m_bRecycleTutorial);
  // Ended with calls still pending: they go with it.
  zPostMemberCall(run.scene.m_oDeferredCalls, objective.m_oHexRecycledCall, hex);
  zPostMemberCall(run.scene.m_oDeferredCalls, objective.m_oHexRepairedCall, hex);
  // Ending must take both calls out of the scene's queue, or a later flush would call into an
  // objective that has already ended.
  objective.EndObjective();
  EXPECT_TRUE(run.scene.m_oDeferredCalls.IsEmpty());
  EXPECT_FALSE(run.ship->m_bRecycleTutorial);
}

// The HUD panel's line queries, by kind and stage.
TEST(zVhTrackObjective, LineQueriesFollowTheStageOrTheThrustChecks) {
  Objective objective;
  for (zInt32 kind : {0, 2, 3, 4, 6, 7}) {
    objective.m_iObjectiveId = kind;
    // Stage 3 lies past the last line tried, so no line is active and the three are done.
    for (zInt32 stage = 0; stage <= 3; ++stage) {
      objective.m_iStage = stage;
      for (zInt32 line = 0; line < 3; ++line) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << ", stage " << stage << ", line " << line);
        EXPECT_EQ(objective.IsLineActive(line), line == stage);
        EXPECT_EQ(objective.IsLineDone(line), line < stage);
      }
    }
  }
  objective.m_iObjectiveId = Objective::kBuildTuto;
  for (zInt32 stage = 0; stage <= 3; ++stage) {
    objective.m_iStage = stage;
    EXPECT_EQ(objective.IsLineActive(0), stage != 3);
    EXPECT_EQ(objective.IsLineDone(2), stage == 3);
  }
  objective.m_iObjectiveId = Objective::kThrust;
  objective.m_uCanonObj = 3;
  objective.m_fThrustObj = 2.0f;
  // Against goals of 3 directions and 2.0 thrust: both short, directions just met, both met, and
  // thrust alone met. The last one shows that the second line does not wait for the first.
  struct Case {
    zUInt32 directions;
    zFloat thrust;
  } cases[] = {{2, 1.0f}, {3, 1.0f}, {4, 2.0f}, {0, 5.0f}};
  for (const Case& c : cases) {
    // The queries read these two stored values and not the ship, which is why they work here on an
    // objective that was never begun.
    objective.m_uCannonDirections = c.directions;
    objective.m_fCurrentThrust = c.thrust;
    EXPECT_EQ(objective.IsLineActive(0), c.directions < 3);
    EXPECT_EQ(objective.IsLineDone(0), c.directions >= 3);
    EXPECT_EQ(objective.IsLineActive(1), c.thrust < 2.0f);
    EXPECT_EQ(objective.IsLineDone(1), c.thrust >= 2.0f);
    // A thrust objective has two lines, so the third is neither active nor done.
    EXPECT_FALSE(objective.IsLineActive(2));
    EXPECT_FALSE(objective.IsLineDone(2));
  }
  objective.m_iObjectiveId = 12;
  EXPECT_FALSE(objective.IsLineActive(0));
  EXPECT_FALSE(objective.IsLineDone(0));
}

// ---------------------------------------------------------------------------------------------------
// The track's advance over its keys.

zCVhTrackMessageScreenGo* MakeMessage(std::vector<std::unique_ptr<zCVhTrackMessageScreenGo>>& held, zFloat at,
                                      zInt32 kind = zCVhTrackMessageScreenGo::kTip) {
  // The vector owns the keys. The pointer returned stays valid when the vector grows, because the
  // key itself lives on the heap and does not move.
  held.push_back(std::make_unique<zCVhTrackMessageScreenGo>());
  held.back()->SetPosition(zCVec3(0.0f, 0.0f, at));
  held.back()->m_iMessageId = kind;
  return held.back().get();
}

TEST(zVhTrackObjective, MessagesOfOnePlaceFireInOneAdvanceInListOrderAndOnlyOnceUntilARestart) {
  zSObjectiveRun run;
  std::vector<std::unique_ptr<zCVhTrackMessageScreenGo>> held;
  zCVhTrackMessageScreenGo* first = MakeMessage(held, 5.0f);
  zCVhTrackMessageScreenGo* second = MakeMessage(held, 5.0f, zCVhTrackMessageScreenGo::kCommunication);
  zCVhTrackMessageScreenGo* warmup = MakeMessage(held, 1.0f);
  // Three keys are added to the scene, but the track must list two of them.
  warmup->m_iMessagePlace = zCVhTrackMessageScreenGo::kPlaceWarmup;
  for (auto& message : held) run.Add(*message);
  run.Bind();
  ASSERT_EQ(run.track.m_apMessageScreens.GetCount(), 2u) << "the warm-up shows its own";
  // Advance takes a position on the track and not a distance to add. 4.9 is short of the keys at
  // 5.0, and reaching exactly 5.0 fires both.
  run.track.Advance(4.9f, kStep);
  EXPECT_TRUE(run.manager.m_oMessageBoxManager.GetBoxes().IsEmpty());
  run.track.Advance(5.0f, kStep);
  // A reference to the manager's live list, so the later counts through it follow Clear() and the
  // new boxes.
  const zCTArray<zCVhMessageBox*>& boxes = run.manager.m_oMessageBoxManager.GetBoxes();
  ASSERT_EQ(boxes.GetCount(), 2u);
  // The argument a box passes on when it closes is the key that raised it, which identifies the
  // key here.
  EXPECT_EQ(boxes[0]->m_pClosedArgument, first);
  EXPECT_EQ(boxes[1]->m_pClosedArgument, second);
  run.track.Advance(6.0f, kStep);
  EXPECT_EQ(boxes.GetCount(), 2u) << "shown once";
  boxes[0]->Close();
  EXPECT_TRUE(first->IsClosed());

  // The old boxes are cleared first so that the count of two after the restart can come only from
  // the keys firing again.
  run.manager.m_oMessageBoxManager.Clear();
  run.track.Reset(kStep);
  EXPECT_FALSE(first->IsShown());
  EXPECT_FALSE(first->IsClosed());
  run.track.Advance(5.0f, kStep);
  EXPECT_EQ(boxes.GetCount(), 2u) << "again after the restart";
}

TEST(zVhTrackObjective, WhileAnObjectiveRunsTheTrackLoopsAndAShownMessageStaysShown) {
  zSObjectiveRun run;
  run.ship->m_fHexNuts = 0.0f;
  Objective objective;
  objective.SetPosition(zCVec3(0.0f, 0.0f, 10.0f));
  objective.m_iObjectiveId = Objective::kHexNut;
  objective.m_fHexNutObj = 50.0f;
  // The loop runs from the objective at 10 to 30, with the message at 15 and the zone at 20 inside
  // it.
  objective.m_fObjectiveLoopLength = 20.0f;
  std::vector<std::unique_ptr<zCVhTrackMessageScreenGo>> held;
  MakeMessage(held, 15.0f);
  run.Add(objective);
  run.Add(*held[0]);
  zCVhTrackZoneGo zone;
  zone.SetPosition(zCVec3(0.0f, 0.0f, 20.0f));
  // A zone that may spawn more than once is needed, so that the loop can put it back among the
  // pending ones.
  zone.m_oTrackZone.m_bSpawnOnce = false;
  run.Add(zone);
  run.Bind();
  ASSERT_EQ(run.track.m_aoObjectiveLoops.GetCount(), 1u);
  // The zone was passed and finished meanwhile.
  zCVhZoneList::Unlink(&zone.m_oTrackZone);
  run.track.m_oFinishedZones.PushFrontNode(&zone.m_oTrackZone);

  run.track.Advance(10.0f, kStep);
  EXPECT_EQ(run.track.m_pCurrentObjective, &objective);
  run.track.Advance(16.0f, kStep);
  EXPECT_EQ(run.manager.m_oMessageBoxManager.GetBoxes().GetCount(), 1u);
  for (int lap = 0; lap < 2; ++lap) {
    SCOPED_TRACE(lap);
    // 31 is past the loop's end at 30, so the track goes back by 20 and stands at 11. The
    // objective stays current throughout.
    run.track.Advance(31.0f, kStep);
    EXPECT_FLOAT_EQ(run.track.m_fTrackPos, 11.0f) << "back by the loop's length";
    EXPECT_EQ(zone.m_oTrackZone.m_pOwner, &run.track.m_oPendingZones) << "the loop's zones spawn again";
    // This passes the message at 15 again. A lap does not clear the shown mark, unlike Reset().
    run.track.Advance(16.0f, kStep);
    EXPECT_EQ(run.manager.m_oMessageBoxManager.GetBoxes().GetCount(), 1u) << "a shown message is not shown again";
  }
  // Exactly the goal of 50, so the next update moves the objective to its done state.
  run.ship->m_fHexNuts = 50.0f;
  run.track.Advance(17.0f, kStep);
  EXPECT_EQ(run.track.m_pCurrentObjective, &objective) << "done, but the done state runs two seconds";
  // The two-second step uses up the done state. The track then lets go of the objective and
  // continues from 30, so the rest of the loop is not travelled.
  run.track.Advance(18.0f, zSTimePair{2.0f, 0.0f});
  EXPECT_EQ(run.track.m_pCurrentObjective, nullptr);
  EXPECT_EQ(run.track.m_fTrackPos, 30.0f) << "the loop's end";
  run.track.Advance(50.0f, kStep);
  EXPECT_EQ(run.track.m_pCurrentObjective, nullptr) << "an objective begins once a run";
  // The zone is local to the test and dies before the track in the fixture, whose lists still link
  // to it.
  run.track.ReleaseZones();
}

TEST(zVhTrackObjective, ShowingAMessageHandsItToTheBoxOfItsKind) {
  zSObjectiveRun run;
  // Kinds 0, 1 and 2 each lead to a box of their own kind. Kind 5 is unknown: the key still counts
  // as shown, but no box is raised.
  struct Case {
    zInt32 kind;
    bool more;
    zInt32 help;
    zInt32 boxKind;  // -1: no box
  } cases[] = {{0, false, -1, zCVhMessageBox::kInGame},
               {1, true, -1, zCVhMessageBox::kFloating},
               {1, true, 3, zCVhMessageBox::kFloating},
               {2, false, -1, zCVhMessageBox::kStory},
               {5, false, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", help " << c.help);
    run.manager.m_oMessageBoxManager.Clear();
    zCVhTrackMessageScreenGo message;
    message.m_iMessageId = c.kind;
    message.m_bMoreButton = c.more;
    message.m_iHelpIndex = c.help;
    message.m_fMsgTimer = 4.0f;
    message.m_fMsgDelay = 1.0f;
    message.ShowMessage(run.manager);
    EXPECT_TRUE(message.IsShown());
    const zCTArray<zCVhMessageBox*>& boxes = run.manager.m_oMessageBoxManager.GetBoxes();
    if (c.boxKind < 0) {
      EXPECT_TRUE(boxes.IsEmpty());
      continue;
    }
    ASSERT_EQ(boxes.GetCount(), 1u);
    const zCVhMessageBox& box = *boxes[0];
    EXPECT_EQ(box.m_iKind, c.boxKind);
    EXPECT_EQ(box.m_fDisplayTime, 4.0f);
    EXPECT_EQ(box.m_fStartDelay, 1.0f);
    EXPECT_EQ(box.m_bMoreButton, c.more);
    // No run state is current here: the more button leads nowhere.
    EXPECT_FALSE(box.m_oMore.IsSet());
    EXPECT_EQ(box.m_iHelpIndex, c.more ? c.help : -1);
    // Uses up the delay of exactly one second. A box whose delay ends in an update is shown by the
    // following one, so the timing takes four updates: delay, show, run out, remove.
    run.manager.m_oMessageBoxManager.Update(zSTimePair{1.0f, 0.0f});
    EXPECT_FALSE(box.m_bShown) << "its delay ran out in this update";
    run.manager.m_oMessageBoxManager.Update(zSTimePair{0.1f, 0.0f});
    EXPECT_TRUE(box.m_bShown) << "after its delay";
    run.manager.m_oMessageBoxManager.Update(zSTimePair{4.0f, 0.0f});
    EXPECT_TRUE(message.IsClosed()) << "its time ran out";
    // Closing and removing are separate steps. The closed box leaves the list here, so the
    // reference to it is not used after this update.
    run.manager.m_oMessageBoxManager.Update(zSTimePair{0.1f, 0.0f});
    EXPECT_TRUE(boxes.IsEmpty());
  }
}

TEST(zVhTrackObjective, ACinematicKeyOnAPlayOnceCinematicThatHasPlayedOnlyMarksItself) {
  zSObjectiveRun run;
  zCCinematicGo cinematic;
  // Playing and then stopping leaves the cinematic idle but marked as played. Were it still
  // running, the check after the advance could not tell whether the key had started it.
  cinematic.m_oCinematicCpt.m_bPlayOnlyOnce = true;
  cinematic.PlayOnce();
  cinematic.StopIfPlaying();
  ASSERT_TRUE(cinematic.Sc_HasEverPlayed());
  zCVhTrackCinematicGo key;
  key.SetPosition(zCVec3(0.0f, 0.0f, 2.0f));
  key.m_pCinematic.Bind(&cinematic, zGOPTR_ACTIVATION);
  run.Add(key);
  run.Bind();
  // Reaching the key at 2.0 marks it as played, although it starts nothing.
  run.track.Advance(2.0f, kStep);
  EXPECT_TRUE(key.m_bPlayed);
  EXPECT_FALSE(cinematic.Sc_IsPlayingCinematic());
  key.m_pCinematic.Unbind(zGOPTR_ACTIVATION);
}

// The build tutorial leads through the build menu: the category button blinks until its panel is
// open, then the hex's button until it is chosen (a panel closed meanwhile starts again), then the
// placement waits with the ship's build-tutorial flag set.
TEST(zVhTrackObjective, TheBuildTutorialBlinksTheCategoryThenTheHexButtonThenWaitsForThePlacement) {
  zSObjectiveRun run;
  zCVhRunPlay play;
  zCVhButton category, other, hexButton;
  // The test owns the panel, which has to be detached from the run play before it is deleted at
  // the end.
  zCUIWindow* panel = new zCUIWindow();
  panel->SetVisibleNow(false);
  play.m_apCategoryButtons[0] = &category;
  play.m_apCategoryPanels[0] = panel;
  // The wrong button is put first on purpose: the tutorial must find its button by the hex index
  // stored with it and not take the first in the list.
  play.m_aBuildButtons.Append({&other, kCannonSlot + 1});
  play.m_aBuildButtons.Append({&hexButton, kCannonSlot});
  // Attached before BeginObjective, which looks the buttons up and would otherwise go straight to
  // the done state.
  run.manager.m_pRunPlay = &play;
  Objective objective;
  objective.m_iObjectiveId = Objective::kBuildTuto;
  objective.m_iBuildTutoHexIndex = kCannonSlot;
  objective.BeginObjective(run.manager);
  ASSERT_TRUE(objective.GetState() == &Objective::StateBuildOpenCategory);
  EXPECT_TRUE(category.m_oBlink.m_bBlinking);
  EXPECT_FLOAT_EQ(category.m_oBlink.m_fPhase, -1.5707964f);
  objective.UpdateState(kStep);
  EXPECT_TRUE(objective.GetState() == &Objective::StateBuildOpenCategory) << "the category is not open yet";

  // An open category is shown here by both signs together, the active button and the visible
  // panel.
  category.m_eState = zCVhButton::Active;
  panel->SetVisibleNow(true);
  objective.UpdateState(kStep);
  ASSERT_TRUE(objective.GetState() == &Objective::StateBuildSelectHex);
  EXPECT_FALSE(category.m_oBlink.m_bBlinking);
  EXPECT_TRUE(hexButton.m_oBlink.m_bBlinking);
  EXPECT_FALSE(other.m_oBlink.m_bBlinking);
  EXPECT_EQ(objective.m_iStage, 1);

  // The panel closed before the hex was chosen: back to the category.
  category.m_eState = zCVhButton::Standard;
  panel->SetVisibleNow(false);
  objective.UpdateState(kStep);
  ASSERT_TRUE(objective.GetState() == &Objective::StateBuildOpenCategory);
  EXPECT_FALSE(hexButton.m_oBlink.m_bBlinking);
  EXPECT_TRUE(category.m_oBlink.m_bBlinking);

  category.m_eState = zCVhButton::Active;
  panel->SetVisibleNow(true);
  // Reopening needs an update of its own to return to the select stage before the hex button is
  // made active.
  objective.UpdateState(kStep);
  hexButton.m_eState = zCVhButton::Active;
  objective.UpdateState(kStep);
  ASSERT_TRUE(objective.GetState() == &Objective::StateBuildPlaceHex);
  EXPECT_FALSE(hexButton.m_oBlink.m_bBlinking);
  EXPECT_TRUE(run.ship->m_bBuildTutorial);
  // Ending in the middle of the placement must clear the ship's flag, or the ship would stay in
  // the tutorial without an objective.
  objective.EndObjective();
  EXPECT_FALSE(run.ship->m_bBuildTutorial);
  // The run play and the buttons are local. The buttons were declared after the run play and so
  // die before it, which is why its pointers to them and to the panel are emptied first.
  run.manager.m_pRunPlay = nullptr;
  play.m_apCategoryPanels[0] = nullptr;
  play.m_apCategoryButtons[0] = nullptr;
  play.m_aBuildButtons.Clear();
  delete panel;
}

}  // namespace zvhtrackobjective_test

namespace zvhtrackobjective_test {

// The channels of the message boxes the keys raise: one shown box a channel, the oldest ready one
// first; cut previous drops the waiting boxes unseen and closes the shown one.
TEST(zVhMessageBoxes, EachChannelShowsItsOldestReadyBoxAndCutPreviousClearsTheChannel) {
  zCVhMessageBoxManager boxes;
  const zCTResourceRef<zCTexture> none;
  // The two numbers are the display time and then the delay: this box waits 2 s and shows for 3 s.
  // It was added first, yet it must not hold up the story box, which has no delay.
  zCVhMessageBox* late = boxes.AddInGameMessage(none, zCString(), zCString(), 3.0f, 2.0f, false, false);
  zCVhMessageBox* ready = boxes.AddStoryMessage(zCString(), 3.0f, 0.0f, false, false);
  zCVhMessageBox* tip = boxes.AddFloatingMessage(none, zCString(), false, 0.0f, 0.0f, false, false);
  zCVhMessageBox* nextTip = boxes.AddFloatingMessage(none, zCString(), false, 1.0f, 0.0f, false, false);
  boxes.Update(zSTimePair{0.1f, 0.0f});
  EXPECT_EQ(boxes.GetCurrentBox(false), ready) << "a box still waiting for its delay is passed over";
  EXPECT_EQ(boxes.GetCurrentBox(true), tip) << "floating messages keep their own channel";
  // Two boxes are on show, one in each channel, but the floating tip is left out of this count.
  EXPECT_EQ(boxes.GetShownCount(), 1u) << "the crew waits for the dialogue channel only";
  // The story box closes after its 3 s and goes at the next update; the late box follows.
  for (int i = 0; i < 5; ++i) boxes.Update(zSTimePair{1.0f, 0.0f});
  EXPECT_EQ(boxes.GetCurrentBox(true), tip) << "without a display time a box stays until closed";
  EXPECT_EQ(boxes.GetCurrentBox(false), late) << "after the first one went";

  // Counts the closing calls it receives, one counter for the shown box and one for the waiting
  // box.
  struct zSEar {
    int m_iClosed = 0;
    void Heard(const void*) { ++m_iClosed; }
  } shownEar, waitingEar;
  tip->m_oOnClosed = zCMemberCallback::Make<zSEar, &zSEar::Heard>(&shownEar);
  nextTip->m_oOnClosed = zCMemberCallback::Make<zSEar, &zSEar::Heard>(&waitingEar);
  // The first flag after the times asks to cut the previous boxes. It takes effect inside this
  // call, before an update, but the new box still needs the next update to be shown.
  zCVhMessageBox* cutting = boxes.AddFloatingMessage(none, zCString(), false, 1.0f, 0.0f, true, false);
  EXPECT_EQ(shownEar.m_iClosed, 1) << "the shown box closes and tells its raiser";
  EXPECT_EQ(waitingEar.m_iClosed, 0) << "a waiting box goes unseen";
  boxes.Update(zSTimePair{0.1f, 0.0f});
  EXPECT_EQ(boxes.GetCurrentBox(true), cutting);
  // Clearing must not report the tip again, since it was already closed by the cut.
  boxes.Clear();
  EXPECT_TRUE(boxes.GetBoxes().IsEmpty());
  EXPECT_EQ(shownEar.m_iClosed, 1) << "closed once";
}

}  // namespace zvhtrackobjective_test

/*
 * Drives a game's state stack through pushes, pops and updates and compares the ordered log of
 * callbacks with an expected list. The recording states and the cursor recorder write to one
 * shared log, zTestLog(), and Take() empties it, so a comparison covers just the steps since the
 * previous Take(). Pushed states belong to the game: popping destroys them, and raw pointers kept
 * by a test are stale from then on. The later tests use a game without the fixture to check
 * display activation, the crash report, the cameras and the render pipeline.
 */
#include "engine/app/zGame.h"

#include "common/core/zInfoFeed.h"
#include "common/core/zHeap.h"
#include "common/core/zCursor.h"
#include "common/core/zDisplayAwake.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zRecordingStates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// The step comes first and the time second, so this is a frame of 0.016 at time 1.0.
const zSTimePair kTime{0.016f, 1.0f};

// Members are destroyed in reverse order, so the game goes first, while the engine, desktop and
// cursor recorder it worked with still exist.
class zGameStack : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cursor shown, as at the start of a program; an earlier test may have left it hidden, and
    // showing it again is no part of what the test watches.
    zShowCursor(true);
    // The log is cleared after the cursor call, since showing a hidden cursor would itself be
    // logged.
    zTestLog().clear();
    m_engine.m_pUIDesktop = &m_desktop;
    m_game.AttachEngine();
  }
  void TearDown() override {
    // While m_bQuit is set, the states below the top neither apply nor restore their cursor.
    // Clearing it first lets whatever a test left on the stack pop in the ordinary way.
    m_engine.m_bQuit = 0;
    m_game.PopAllStates(&kTime);
  }
  // The log from now on.
  Log Take() {
    // Swapping with an empty vector clears the shared log as it is read, so a bare Take() discards
    // the set-up steps.
    Log log;
    log.swap(zTestLog());
    return log;
  }

  zCCursorRecorder m_cursor;
  zCBareEngine m_engine;
  zCModalDesktop m_desktop;
  zCRecordingGame m_game;
};

TEST_F(zGameStack, PushingAChildTellsTheParentThenActivatesTheChildAndTheParentStaysActive) {
  zCRecordingGs* r = zNewRecordingState("R", zCTriBool::kTrue);
  m_game.PushState(&kTime, r);
  // R asks for a shown cursor and it is shown already, so no "ShowCursor 1" follows: the log has
  // visibility changes, not requests.
  EXPECT_EQ(Take(), (Log{"R.OnActivate", "R.ApplyCursor"}));

  zCRecordingGs* c = zNewRecordingState("C", zCTriBool::kFalse);
  m_game.PushState(&kTime, c);
  // R gives its cursor back before C applies its own, so C starts from the visibility R had found.
  // There is no R.OnDeactivate: a covered parent loses the foreground but stays active.
  EXPECT_EQ(Take(), (Log{"R.OnPushingChild", "R.RestoreCursor", "R.OnChildPushed", "C.OnActivate", "C.ApplyCursor",
                         "ShowCursor 0"}));
  EXPECT_EQ(m_game.GetStateCount(), 2);
  EXPECT_EQ(r->m_pChild, c);
  EXPECT_EQ(c->m_pParent, r);
  EXPECT_EQ(c->m_pGame, &m_game);
  EXPECT_FALSE(r->m_bForeground);
  EXPECT_TRUE(c->m_bForeground);
}

TEST_F(zGameStack, PoppingTheChildTellsTheParentWhileLinkedFreesTheChildAndBringsTheParentBack) {
  zCRecordingGs* r = zNewRecordingState("R", zCTriBool::kTrue);
  m_game.PushState(&kTime, r);
  m_game.PushState(&kTime, zNewRecordingState("C", zCTriBool::kFalse));
  Take();

  m_game.PopState(&kTime);
  // The parent hears of the pop twice: OnPoppingChild while C still exists, and OnChildPopped
  // after C is destroyed, when the child can no longer be used. C's restore has already shown the
  // cursor, so R.ApplyCursor changes nothing.
  EXPECT_EQ(Take(), (Log{"R.OnPoppingChild", "C.RestoreCursor", "ShowCursor 1", "C.OnDeactivate", "C.destroyed",
                         "R.ApplyCursor", "R.OnChildPopped"}));
  EXPECT_EQ(m_game.GetStateCount(), 1);
  EXPECT_EQ(r->m_pChild, nullptr);
  EXPECT_TRUE(r->m_bForeground);
  EXPECT_TRUE(zIsCursorShown());
}

TEST_F(zGameStack, EachCursorModeChangesTheVisibilityOnlyAsItSays) {
  struct Case {
    zInt32 iMode;
    bool bShownBefore;
    Log onPush;     // pointer calls when the state is pushed on a mode-2 root
    bool bShownOnTop;
  };
  // Third row traced: S hides a shown cursor (0), covering it with T shows it again (1), popping T
  // hides it once more (0), and emptying the stack shows it (1). In the fourth row the cursor is
  // hidden from the start, so S changes nothing and has nothing to put back.
  const Case cases[] = {
      {zCTriBool::kNeither, true, {}, true},
      {zCTriBool::kNeither, false, {}, false},
      {zCTriBool::kFalse, true, {"ShowCursor 0"}, false},
      {zCTriBool::kFalse, false, {}, false},
      {zCTriBool::kTrue, false, {"ShowCursor 1"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iMode);
    zShowCursor(c.bShownBefore);
    m_game.PushState(&kTime, zNewRecordingState("R"));
    m_game.PushState(&kTime, zNewRecordingState("S", c.iMode));
    // This also drops the calls made by S's own push. The onPush list is compared with the log of
    // T's pop, where S applies its mode again.
    Take();
    m_game.PushState(&kTime, zNewRecordingState("T"));
    Log covered = Take();
    m_game.PopState(&kTime);
    Log uncovered = Take();
    // Checked while S is on top, before PopAllStates puts the earlier visibility back.
    EXPECT_EQ(zIsCursorShown(), c.bShownOnTop);
    m_game.PopAllStates(&kTime);
    Log popped = Take();

    // rfind with position 0 matches only at the start of an entry, so this keeps the visibility
    // changes and drops the states' own entries.
    auto pointerCalls = [](const Log& log) {
      Log calls;
      for (const std::string& s : log)
        if (s.rfind("ShowCursor", 0) == 0) calls.push_back(s);
      return calls;
    };
    // Pushing applies the mode, covering and popping put back the earlier visibility.
    const Log restore = c.onPush.empty() ? Log{} : Log{c.bShownBefore ? "ShowCursor 1" : "ShowCursor 0"};
    EXPECT_EQ(pointerCalls(covered), restore);
    EXPECT_EQ(pointerCalls(uncovered), c.onPush);
    EXPECT_EQ(pointerCalls(popped), restore);
    EXPECT_EQ(zIsCursorShown(), c.bShownBefore);
  }
}

TEST_F(zGameStack, PopAllStatesPopsTopFirstAndWhileQuittingOnlyTheTopRestoresItsCursor) {
  m_game.PushState(&kTime, zNewRecordingState("R", zCTriBool::kTrue));
  m_game.PushState(&kTime, zNewRecordingState("M", zCTriBool::kTrue));
  m_game.PushState(&kTime, zNewRecordingState("T", zCTriBool::kFalse));
  Take();

  m_engine.m_bQuit = 1;
  m_game.PopAllStates(&kTime);
  // T had the foreground when the quit began, so it restores its cursor. M and R are not brought
  // back to the foreground as they are uncovered: they apply no cursor and so have none to
  // restore, though they still get their deactivation and parent callbacks.
  EXPECT_EQ(Take(), (Log{"M.OnPoppingChild", "T.RestoreCursor", "ShowCursor 1", "T.OnDeactivate", "T.destroyed",
                         "M.OnChildPopped", "R.OnPoppingChild", "M.OnDeactivate", "M.destroyed", "R.OnChildPopped",
                         "R.OnDeactivate", "R.destroyed"}));
  EXPECT_EQ(m_game.GetStateCount(), 0);
  EXPECT_TRUE(m_game.m_bQuitting);
}

TEST_F(zGameStack, AStatePushedWhileTheEngineQuitsLeavesTheCursorAlone) {
  m_engine.m_bQuit = 1;
  zCRecordingGs* s = zNewRecordingState("S", zCTriBool::kFalse);
  m_game.PushState(&kTime, s);
  // Mode kFalse would hide the cursor, but during a quit the push stops after OnActivate: no
  // ApplyCursor, and the state does not take the foreground.
  EXPECT_EQ(Take(), (Log{"S.OnActivate"}));
  EXPECT_FALSE(s->m_bForeground);
  EXPECT_TRUE(zIsCursorShown());
}

TEST_F(zGameStack, PushStateClearsTheQuittingFlagThatPopAllStatesSets) {
  // The stack is empty here, and the flag is set all the same.
  m_game.PopAllStates(&kTime);
  EXPECT_TRUE(m_game.m_bQuitting);
  m_game.PushState(&kTime, zNewRecordingState("R"));
  EXPECT_FALSE(m_game.m_bQuitting);
  // A state's own push of a child leaves the flag alone.
  m_game.m_bQuitting = 1;
  m_game.GetTopState()->PushState(&kTime, zNewRecordingState("C"));
  EXPECT_TRUE(m_game.m_bQuitting);
  EXPECT_EQ(m_game.GetStateCount(), 2);
}

TEST_F(zGameStack, PoppingAnEmptyStackDoesNothing) {
  m_game.PopState(&kTime);
  EXPECT_EQ(m_game.GetStateCount(), 0);
  EXPECT_EQ(m_game.m_apStates[0], nullptr);
  EXPECT_TRUE(Take().empty());
}

TEST_F(zGameStack, SixtyFourStatesFitAndTheSixtyFifthIsRefusedAndFreed) {
  for (int i = 0; i < zIGame::kMaxStates; ++i) ASSERT_TRUE(m_game.DoPushState(&kTime, zNewRecordingState("S")));
  zIGameState* top = m_game.GetTopState();
  Take();

  testing::internal::CaptureStderr();
  // The game takes ownership even of a state it refuses, so the caller must neither delete nor use
  // it after a false result.
  EXPECT_FALSE(m_game.DoPushState(&kTime, zNewRecordingState("X")));
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("state stack is full"), std::string::npos) << error;
  // The refusal comes before the top state is told of a child or gives up its cursor, which is why
  // X's destruction is the only entry.
  EXPECT_EQ(Take(), (Log{"X.destroyed"}));
  EXPECT_EQ(m_game.GetStateCount(), zIGame::kMaxStates);
  EXPECT_EQ(m_game.GetTopState(), top);
  EXPECT_EQ(top->m_pChild, nullptr);
  EXPECT_TRUE(top->m_bForeground);

  m_game.PopAllStates(&kTime);
  EXPECT_EQ(m_game.GetStateCount(), 0);
}

TEST_F(zGameStack, AChildThatAsksToLeaveIsPoppedAfterItsPostUpdateAndBeforeItsParents) {
  zCRecordingGs* r = zNewRecordingState("R");
  zCRecordingGs* c = zNewRecordingState("C");
  // The request is made during the update itself, so it is honoured in the same frame.
  c->m_onUpdate = [](zCRecordingGs& self) { self.m_bDone = 1; };
  m_game.PushState(&kTime, r);
  m_game.PushState(&kTime, c);
  Take();

  EXPECT_TRUE(m_game.Update(&kTime));
  // Updates run from the root up and post-updates on the way back down. C is popped between the
  // two post-updates, so R.PostUpdate already runs without a child.
  EXPECT_EQ(Take(), (Log{"R.Update", "C.Update", "C.PostUpdate", "R.OnPoppingChild", "C.RestoreCursor",
                         "C.OnDeactivate", "C.destroyed", "R.ApplyCursor", "R.OnChildPopped", "R.PostUpdate"}));
  EXPECT_EQ(m_game.GetStateCount(), 1);
}

TEST_F(zGameStack, WithAModalWindowADoneStateBelowTheTopPopsTheTopFirstAndItselfOnceOnTop) {
  zCRecordingGs* r = zNewRecordingState("R");
  zCRecordingGs* m = zNewRecordingState("M");
  zCRecordingGs* t = zNewRecordingState("T");
  m->m_onUpdate = [](zCRecordingGs& self) { self.m_bDone = 1; };
  m_game.PushState(&kTime, r);
  m_game.PushState(&kTime, m);
  m_game.PushState(&kTime, t);
  // The modal window is what lets a state outside the foreground act on its m_bDone; without one
  // it stays, as the next test shows.
  m_desktop.m_bModal = true;
  Take();

  // M's post-update step pops the top state, T; M itself is not the top yet.
  m_game.Update(&kTime);
  Log first = Take();
  EXPECT_EQ(first, (Log{"R.Update", "M.Update", "T.Update", "T.PostUpdate", "M.PostUpdate", "M.OnPoppingChild",
                        "T.RestoreCursor", "T.OnDeactivate", "T.destroyed", "M.ApplyCursor", "M.OnChildPopped",
                        "R.PostUpdate"}));
  EXPECT_EQ(m_game.GetStateCount(), 2);

  // Now M is the top: R's child step pops it.
  m_game.Update(&kTime);
  // M has no Update entry this time: its m_bDone was still set from the first frame, so R pops it
  // instead of updating it.
  EXPECT_EQ(Take(), (Log{"R.Update", "R.OnPoppingChild", "M.RestoreCursor", "M.OnDeactivate", "M.destroyed",
                         "R.ApplyCursor", "R.OnChildPopped", "R.PostUpdate"}));
  EXPECT_EQ(m_game.GetStateCount(), 1);
}

TEST_F(zGameStack, ADoneStateOutOfTheForegroundStaysWithoutAModalWindow) {
  zCRecordingGs* r = zNewRecordingState("R");
  zCRecordingGs* c = zNewRecordingState("C");
  m_game.PushState(&kTime, r);
  m_game.PushState(&kTime, c);
  r->m_bDone = 1;  // the parent asks, its child is still on it
  Take();
  m_game.Update(&kTime);
  // R is covered and no window is modal, so its request pops nothing, neither R nor the child
  // above it.
  EXPECT_EQ(Take(), (Log{"R.Update", "C.Update", "C.PostUpdate", "R.PostUpdate"}));
  EXPECT_EQ(m_game.GetStateCount(), 2);
}

TEST_F(zGameStack, WhileTheEngineQuitsTheUpdatePopsTheTopAndTheStateBelowStaysOutOfTheForeground) {
  zCRecordingGs* r = zNewRecordingState("R");
  m_game.PushState(&kTime, r);
  m_game.PushState(&kTime, zNewRecordingState("C"));
  m_engine.m_bQuit = 1;
  Take();
  EXPECT_TRUE(m_game.Update(&kTime));
  // C is popped without an update of its own, and R does not apply its cursor. One Update removes
  // one state here, so the count goes from 2 to 1 and the result is still true.
  EXPECT_EQ(Take(), (Log{"R.Update", "R.OnPoppingChild", "C.RestoreCursor", "C.OnDeactivate", "C.destroyed",
                         "R.OnChildPopped", "R.PostUpdate"}));
  EXPECT_EQ(m_game.GetStateCount(), 1);
  EXPECT_FALSE(r->m_bForeground);
}

TEST_F(zGameStack, TheUpdateStoresTheTimeClearsThePerFrameFlagsAndAnswersWhetherStatesRemain) {
  EXPECT_FALSE(m_game.Update(&kTime));
  zCRecordingGs* r = zNewRecordingState("R");
  m_game.PushState(&kTime, r);
  // The flag is set by hand as if left from an earlier frame. The hook reads it during the update,
  // so "flag clear" proves it was reset before the state ran.
  r->m_bUpdated = 1;
  r->m_onUpdate = [](zCRecordingGs& self) { self.Log(self.m_bUpdated ? "flag set" : "flag clear"); };
  const zSTimePair t{0.025f, 3.5f};
  Take();
  EXPECT_TRUE(m_game.Update(&t));
  EXPECT_EQ(Take(), (Log{"R.Update", "R.flag clear", "R.PostUpdate"}));
  EXPECT_EQ(m_game.m_oTime.m_fDt, 0.025f);
  EXPECT_EQ(m_game.m_oTime.m_fTime, 3.5f);

  // The only state leaves during this update, so the answer is already false in the frame that
  // empties the stack, and r must not be used afterwards.
  r->m_bDone = 1;
  EXPECT_FALSE(m_game.Update(&t));
  EXPECT_EQ(m_game.GetStateCount(), 0);
}

TEST_F(zGameStack, GameEventsGoToTheTopStateOnly) {
  // The stack is empty, so this call has to cope with having no top state.
  m_game.SendToTopState(7);
  m_game.PushState(&kTime, zNewRecordingState("R"));
  m_game.PushState(&kTime, zNewRecordingState("C"));
  Take();
  m_game.SendToTopState(7);
  EXPECT_EQ(Take(), (Log{"C.OnGameEvent 7"}));
}

TEST(zGameState, ANewStateHasNoLinksAndLeavesTheCursorAlone) {
  zIGameState* s = static_cast<zIGameState*>(zNewInstance(*zIGameState::GetStaticMetaClass()));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_pParent, nullptr);
  EXPECT_EQ(s->m_pChild, nullptr);
  EXPECT_EQ(s->m_pGame, nullptr);
  EXPECT_FALSE(s->m_bDone || s->m_bUpdated || s->m_bForeground);
  EXPECT_EQ(s->m_tbShowCursor.m_iValue, zCTriBool::kNeither);
  EXPECT_TRUE(s->CanQuit());
  // An instance made through its metaclass is given back through the same metaclass, not with
  // delete.
  zDeleteInstance(*zIGameState::GetStaticMetaClass(), s);
}

TEST_F(zGameStack, AStatesInputActionsAreActiveWhileItIsOnTheStackEvenWhenCovered) {
  zCInputAction a, b, other;
  // An action already in the module's list shows that the state's actions go in front of existing
  // ones.
  zGetInputModule()->AddAction(&other);
  zCRecordingGs* r = zNewRecordingState("R");
  r->m_lInputActions.Add(&b);
  // Add puts an action at the head, so b is added first to give the order a, b.
  r->m_lInputActions.Add(&a);  // the state's list: a, b
  a.m_bDown = 1;
  m_game.PushState(&kTime, r);

  // One by one in the state's order, each at the head of the module's list.
  std::vector<zCInputAction*> active;
  const zCInputActionList& list = zGetInputModule()->m_lActions;
  for (zCInputAction* p = list.Begin(); !zCInputActionList::AtEnd(p); p = zCInputActionList::Next(p)) active.push_back(p);
  // Inserting at the head reverses the state's order: a goes in front of other, then b in front of
  // a.
  EXPECT_EQ(active, (std::vector<zCInputAction*>{&b, &a, &other}));
  // The button was marked down before the push; becoming active clears that, so an old press does
  // not carry over.
  EXPECT_FALSE(a.m_bDown);

  m_game.PushState(&kTime, zNewRecordingState("C"));
  EXPECT_TRUE(a.IsActive());
  // a and b are locals that R's list points to, so the stack must be emptied here. TearDown runs
  // only after they are gone.
  m_game.PopAllStates(&kTime);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  EXPECT_EQ(list.GetCount(), 1u);
  // The module outlives this test, so a local action left in its list would dangle.
  zGetInputModule()->RemoveAction(&other);
}

TEST(zGameActivation, TheDisplayIsKeptAwakeOnceAndReleasedOnce) {
  zCRecordingGame game;
  const zSTimePair t{0.0f, 2.0f};
  game.Activate(&t);
  game.Activate(&t);
  EXPECT_TRUE(game.IsActive());
  EXPECT_TRUE(zIsDisplayKeptAwake());
  EXPECT_EQ(game.m_oTime.m_fTime, 2.0f);

  // One release undoes both activations: the guard is a flag, not a count.
  game.Deactivate(&kTime);
  EXPECT_FALSE(game.IsActive());
  EXPECT_FALSE(zIsDisplayKeptAwake());
  EXPECT_EQ(game.m_oTime.m_fTime, kTime.m_fTime);
  // The flag is already clear, so a further release has nothing to undo and the display stays
  // released.
  game.Deactivate(&kTime);
  EXPECT_FALSE(zIsDisplayKeptAwake());
}

TEST(zGameReport, TheSectionListsTheStackRootFirstWithClassNames) {
  zCRecordingGame game;
  game.PushState(&kTime, zNewRecordingState("R"));
  // A second class tells the two lines of the report apart: they show each state's class name, not
  // the log name "C".
  game.PushState(&kTime, zNewRecordingState<zCOtherRecordingGs>("C"));
  zCString comment;
  zBuildCrashComment(comment);
  // The whole text is compared, so a section from another registered feed would make this fail as
  // well.
  EXPECT_EQ(std::string(comment.GetText()),
            "==== Game interface ====\n * States stack size : 2\n * State 0 : zCRecordingGs\n"
            " * State 1 : zCOtherRecordingGs\n");
  game.PopAllStates(&kTime);
}

TEST(zGameReport, AGameLeavesTheReportWhenDestroyed) {
  {
    zCRecordingGame game;
    EXPECT_EQ(zFindInfoFeed(&game), 0);
  }
  // The inner scope has ended the game's life by now. Had its feed stayed registered, building the
  // report would reach a destroyed object.
  zCString comment;
  zBuildCrashComment(comment);
  EXPECT_EQ(comment, "");
}

TEST(zGameCameras, TheFreeCameraLooksAtTheOriginFromAfar) {
  zCRecordingGame game;
  EXPECT_EQ(game.m_oFreeCamera.m_v3Position, zCVec3(100.0f, 30.0f, 80.0f));
  EXPECT_EQ(game.m_oFreeCamera.m_v3Target, zCVec3(0.0f, 0.0f, 0.0f));
  // The distance from position to target is the square root of 100² + 30² + 80² = 17300, about
  // 131.529.
  EXPECT_NEAR(game.m_oFreeCamera.m_fDistance, 131.529f, 1e-3f);
  EXPECT_EQ(game.m_oCamera.m_v3Position, zCVec3(10.0f, 10.0f, 10.0f));
  EXPECT_FALSE(game.m_bFreeCamera);
}

}  // namespace

namespace {

std::vector<std::string> PassNames(const zCTArray<zCRenderPass*>& passes) {
  std::vector<std::string> names;
  for (zUInt32 i = 0; i < passes.GetCount(); ++i) names.push_back(passes[i]->m_sName.GetText());
  return names;
}

TEST(zGamePipeline, TheBasePipelineIsOneSceneLayerWithTheStandardPassesThenImmediateDrawing) {
  zCRecordingGame game;
  zCGfxView view;
  game.CreateRenderPipeline(&view);
  ASSERT_EQ(view.m_pLayers->m_apLayers.GetCount(), 1u);
  auto* layer = dynamic_cast<zCViewRenderLayer*>(zFindRenderLayer(*view.m_pLayers, "scene"_zl));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->m_pLayerSet, view.m_pLayers);
  EXPECT_TRUE(layer->m_bOwnedByPipeline);
  // m_apPasses is in drawing order and includes "~ImRender", which the automatic list below leaves
  // out.
  EXPECT_EQ(PassNames(layer->m_apPasses), (std::vector<std::string>{"Opaque", "Transparent", "Additive", "~ImRender"}));
  EXPECT_EQ(PassNames(layer->m_apAutomaticPasses), (std::vector<std::string>{"Opaque", "Transparent", "Additive"}));
  // The game's own pipeline names a pass after the base ones: it is drawn last and offered nothing.
  layer->AddNamedPass("Radar"_zl);
  EXPECT_EQ(PassNames(layer->m_apPasses),
            (std::vector<std::string>{"Opaque", "Transparent", "Additive", "~ImRender", "Radar"}));
  EXPECT_EQ(layer->m_apAutomaticPasses.GetCount(), 3u);
}

TEST(zGamePipeline, TheSceneIsSeenThroughTheGameCameraOrTheFreeCameraAndCulledByTheGameCamera) {
  zCRecordingGame game;
  zCGfxView view;
  game.CreateRenderPipeline(&view);
  zCSceneGraph graph;
  zCSceneGraph* scene = &graph;

  zCViewRenderLayer* layer = game.SetScene(&view, scene);
  ASSERT_NE(layer, nullptr);
  // The layer holds the scene by its zIRenderScene base, and the cast makes the comparison use
  // that base's address.
  EXPECT_EQ(layer->m_pScene, static_cast<zIRenderScene*>(scene));
  EXPECT_EQ(layer->m_pCamera, &game.m_oCamera);
  EXPECT_EQ(layer->m_pCullingCamera, &game.m_oCamera);

  game.m_bFreeCamera = 1;
  // SetScene picks the camera from the flag, so it is called again after the change. Culling stays
  // with the game camera, so the free camera shows what the game camera's culling leaves.
  game.SetScene(&view, scene);
  EXPECT_EQ(layer->m_pCamera, &game.m_oFreeCamera);
  EXPECT_EQ(layer->m_pCullingCamera, &game.m_oCamera);

  // Taking the scene away leaves the cameras.
  EXPECT_EQ(game.SetScene(&view, nullptr), layer);
  EXPECT_EQ(layer->m_pScene, nullptr);
  EXPECT_EQ(layer->m_pCamera, &game.m_oFreeCamera);
}

TEST(zGamePipeline, AViewWithoutASceneLayerHasNoSceneToShow) {
  zCRecordingGame game;
  zCGfxView view;
  void* p = zAlloc(sizeof(zCDependantRenderLayer));
  // The layer has the name that is looked up but is not a zCViewRenderLayer, so finding it by name
  // is not enough. The layer set takes the allocated object, and the test does not free it.
  view.m_pLayers->AddLayer(::new (p) zCDependantRenderLayer("scene"_zl));
  // The argument is merely a non-null address, not a scene, so SetScene has to return null before
  // it reads anything through it.
  EXPECT_EQ(game.SetScene(&view, reinterpret_cast<zCSceneGraph*>(&view)), nullptr);
  // The second way to have no scene layer: a view whose pipeline was never created, so the name is
  // not found at all.
  zCGfxView empty;
  EXPECT_EQ(game.SetScene(&empty, reinterpret_cast<zCSceneGraph*>(&view)), nullptr);
}

}  // namespace

/*
 * Checks the engine's frame loop, from a single timed pass up to zAppMain running a game until its
 * state stack is empty. A stepping clock and a recorded sleep replace real time, so the pacing can
 * be checked exactly. Step feeds one pass a chosen dt, while Run reads the clock itself. Test
 * doubles for the window, the desktop and the engine record frames and UI calls, the latter in a
 * shared log whose order the tests compare. Input, render settings and frame step state are
 * global, so the fixture resets them around each test.
 */
#include "engine/app/zEngine.h"

#include "common/math/zDebugDrawer.h"
#include "engine/app/zAppContext.h"
#include "engine/app/zAppMain.h"
#include "engine/app/zFrameStep.h"
#include "engine/app/zPulse.h"
#include "engine/input/zInputModule.h"
#include "engine/render/zRenderSettings.h"
#include "zRecordingStates.h"
#include "zTestHook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// The loop's clock moves by a fixed step at every read; the sleeps are recorded, not slept.
zUInt64 g_uClock = 0;
// In microseconds, so 1000 is one millisecond per read. Reading moves the clock, so a loop that
// waits for time to pass ends without real waiting.
zUInt64 g_uClockStep = 1000;
std::vector<zUInt32> g_aSleeps;
zUInt64 SteppingClock() { return g_uClock += g_uClockStep; }
void RecordSleep(zUInt32 uMs) { g_aSleeps.push_back(uMs); }

// Writes each UI call as one line to the shared log, so a test can compare both the calls and
// their order. The words left and root appear only if button 0 is down and a root window was
// passed.
class zCUiRecorder : public zIUIDesktop {
 public:
  void Update(const zSTimePair*) override { zTestLog().push_back("ui update"); }
  void DispatchMouse(void* pRoot, zInt32 iX, zInt32 iY, const zSUiMouseRecord* pMouse) override {
    zTestLog().push_back("mouse " + std::to_string(iX) + "," + std::to_string(iY) +
                         (pMouse->m_aButtons[0].m_bDown ? " left" : "") + (pRoot ? " root" : ""));
  }
  void DoubleClick(zInt32 iX, zInt32 iY, zUInt32 uButton) override {
    zTestLog().push_back("double " + std::to_string(uButton) + " at " + std::to_string(iX) + "," + std::to_string(iY));
  }
  void Char(zCharA c) override { zTestLog().push_back(std::string("char ") + c); }
  void KeyEvent(zUInt32 uKey, zUInt32 uUp) override {
    zTestLog().push_back("key " + std::to_string(uKey) + (uUp ? " up" : " down"));
  }
  bool IsModalOpen() const override { return m_bModal; }
  bool m_bModal = false;
};

// Returns itself as the UI root, so a mouse record sent through this window is logged with the
// word root.
class zCTestWindow : public zIEngineWindow {
 public:
  bool HasFocus() const override { return m_bFocus; }
  void* GetUiRootWindow() const override { return const_cast<zCTestWindow*>(this); }
  bool m_bFocus = true;
};

// An engine whose frame is the engine update alone, with the focus as the test sets it.
class zCStepEngine : public zIEngine {
 public:
  // The windows made by CreateWindow are freed here. The desktop belongs to the fixture, so its
  // pointer is dropped before the base destructor runs.
  ~zCStepEngine() override {
    for (zIEngineWindow* p : m_apWindows) delete p;
    m_pUIDesktop = nullptr;
  }
  zIEngineWindow* CreateWindow(zIUIDesktop*, const zInt32* piSize, bool, const zCString*, bool) override {
    auto* p = new zCTestWindow();
    p->m_iClientWidth = piSize[0];
    p->m_iClientHeight = piSize[1];
    m_apWindows.Append(p);
    return p;
  }
  // Frees the window but leaves m_apWindows alone, so the caller has to take the entry off that
  // list.
  void DestroyWindow(zIEngineWindow* p) override { delete p; }
  bool HasFocus() override { return m_bFocus; }
  // The frame is recorded before the limit is tested, so the failing frame counts too: a limit of
  // 2 gives three recorded frames and 0 gives one. After the failure the counter is -1, which
  // means no limit.
  bool Update(const zSTimePair* pTime) override {
    m_aFrames.push_back(*pTime);
    if (m_iFramesLeft >= 0 && --m_iFramesLeft < 0) return false;
    return zIEngine::Update(pTime);
  }

  bool m_bFocus = true;
  zInt32 m_iFramesLeft = -1;  // below 0: no limit
  std::vector<zSTimePair> m_aFrames;
};

class zFrameStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zTestLog().clear();
    g_uClock = 0;
    g_uClockStep = 1000;
    g_aSleeps.clear();
    zResetRenderSettings();
    // The idle time gathered without focus lives in this global state. Left over from another
    // test, it would change which pass runs a frame.
    zGetFrameStepState() = {};
    // A record built with every key up: no button was seen down before this test.
    zCInputModule& input = *zGetInputModule();
    for (zSInputKey& k : input.m_aKeys) k = zSInputKey();
    zSUiMouseRecord record{};
    zBuildUiMouseRecord(input, record);
    m_engine.m_pUIDesktop = &m_ui;
    // The tests of the window's edges depend on this client width of 640.
    const zInt32 size[2] = {640, 480};
    m_pWindow = static_cast<zCTestWindow*>(m_engine.CreateWindow(&m_ui, size, false, nullptr, true));
    m_engine.m_pMainWindow = m_pWindow;
  }
  void TearDown() override {
    zCInputModule& input = *zGetInputModule();
    // The input module outlives the test, so keys, double clicks and typed text are cleared for
    // the next one.
    for (zSInputKey& k : input.m_aKeys) k = zSInputKey();
    input.m_aDoubleClicks.Clear();
    input.m_sTypedText.Clear();
  }
  // Empties the log as it returns it, so the next comparison sees only the calls made since.
  Log Take() {
    Log log;
    log.swap(zTestLog());
    return log;
  }
  // The time passed in stays 0, because the engine adds each dt to its own m_oTime.
  void Step(zFloat fDt) {
    const zSTimePair t{fDt, 0.0f};
    m_engine.Step(&t);
  }

  zCUiRecorder m_ui;
  zCStepEngine m_engine;
  zCTestWindow* m_pWindow = nullptr;
  const zCTestHook<zFnFrameClock> m_oClock{&zSetFrameClock, &SteppingClock};
  const zCTestHook<zFnFrameSleep> m_oSleep{&zSetFrameSleep, &RecordSleep};
};

TEST_F(zFrameStepTest, AtSixtyFramesAFiveMillisecondPassSleepsElevenAndASeventeenMillisecondPassDoesNotSleep) {
  Step(0.005f);
  Step(0.017f);
  // A frame at 60 per second lasts about 16.67 ms. After 5 ms some 11.67 ms remain, cut to 11, and
  // 17 ms is already past the period.
  EXPECT_EQ(g_aSleeps, (std::vector<zUInt32>{11}));
  ASSERT_EQ(m_engine.m_aFrames.size(), 2u);
  EXPECT_FLOAT_EQ(m_engine.m_oTime.m_fTime, 0.022f);
  EXPECT_EQ(m_engine.m_oTime.m_fDt, 0.017f);
}

TEST_F(zFrameStepTest, WithoutFocusPassesSleepAMillisecondUntilMoreThanTheNoFocusPeriodHasGone) {
  m_engine.m_bFocus = false;
  // The first pass counts its own dt twice: it starts the idle time with it.
  Step(0.06f);  // idle 0.12 s after the pass
  Step(0.06f);  // 0.18 s
  Step(0.06f);  // 0.24 s
  // The idle time is tested before the pass adds its own dt. The third pass therefore sees 0.18 s,
  // still within 0.2 s, and the fourth sees 0.24 s and runs a frame.
  EXPECT_TRUE(m_engine.m_aFrames.empty());
  Step(0.06f);  // more than the period of 1/5 s had gone: a frame, and the idle time starts again
  EXPECT_EQ(m_engine.m_aFrames.size(), 1u);
  EXPECT_EQ(g_aSleeps, (std::vector<zUInt32>{1, 1, 1}));
  Step(0.06f);
  EXPECT_EQ(m_engine.m_aFrames.size(), 1u);

  // The focus comes back: the next pass runs at once.
  m_engine.m_bFocus = true;
  Step(0.001f);
  EXPECT_EQ(m_engine.m_aFrames.size(), 2u);
}

TEST_F(zFrameStepTest, RunIfNoFocusRunsEveryFrameWithoutFocus) {
  m_engine.m_bFocus = false;
  // The setting is global. SetUp resets the render settings, so it does not reach the next test.
  g_oRenderSettings.m_bRunIfNoFocus = 1;
  Step(0.001f);
  Step(0.001f);
  EXPECT_EQ(m_engine.m_aFrames.size(), 2u);
}

TEST_F(zFrameStepTest, ThePulseAdvancesWhetherOrNotTheFrameRuns) {
  m_engine.m_bFocus = false;
  const zFloat fBefore = zGetPulse().m_oOscillator.m_fPhase;
  Step(0.01f);
  EXPECT_TRUE(m_engine.m_aFrames.empty());
  // The phase grows by half the dt, 0.005 for a pass of 0.01 s, although no frame ran.
  EXPECT_FLOAT_EQ(zGetPulse().m_oOscillator.m_fPhase, fBefore + 0.005f);
}

TEST_F(zFrameStepTest, ALongPassGivesATenthOfASecondAndTheTimeGrowsByThatTenth) {
  // Each clock read moves 0.25 s, more than the cap of 0.1 s. The time sums the capped steps, so
  // it reads 0.1 and 0.2 and not 0.25 and 0.5.
  g_uClockStep = 250000;
  m_engine.m_iFramesLeft = 2;  // the third frame fails and ends the run
  m_engine.Run();
  ASSERT_EQ(m_engine.m_aFrames.size(), 3u);
  EXPECT_FLOAT_EQ(m_engine.m_aFrames[0].m_fDt, 0.1f);
  EXPECT_FLOAT_EQ(m_engine.m_aFrames[0].m_fTime, 0.1f);
  EXPECT_FLOAT_EQ(m_engine.m_aFrames[1].m_fTime, 0.2f);
  EXPECT_TRUE(m_engine.IsQuitting());
}

TEST_F(zFrameStepTest, PassesWaitForTheClockToMoveAndSimulatedLowRatesWaitLonger) {
  struct Case {
    zUInt8 bSimulate;
    zUInt32 uLowFps;
    zFloat fDt;
  };
  // 1,000 us per clock read: a plain pass waits one read; LowFPS 8 waits 125 reads; LowFPS 0 counts as 1
  // (the cap of 0.1 s hides the second).
  for (const Case& c : {Case{0, 8, 0.001f}, Case{1, 8, 0.1f}, Case{1, 20, 0.05f}, Case{1, 0, 0.1f}}) {
    SCOPED_TRACE(testing::Message() << int(c.bSimulate) << " " << c.uLowFps);
    zCStepEngine engine;
    engine.m_bSimulateLowFps = c.bSimulate;
    // At 20 frames the wait is 50,000 us, or 50 reads, and dt is 0.05 s. At 8 it is 0.125 s, which
    // the cap turns into 0.1 s.
    engine.m_uLowFps = c.uLowFps;
    // The first frame is recorded and then fails, which ends Run before the base update, so this
    // engine needs no window or desktop.
    engine.m_iFramesLeft = 0;
    const zUInt64 uStart = g_uClock;
    engine.Run();
    ASSERT_EQ(engine.m_aFrames.size(), 1u);
    EXPECT_FLOAT_EQ(engine.m_aFrames[0].m_fDt, c.fDt);
    // The cap gives this case the same dt as a rate of 8, so only the clock can show that a full
    // second was waited.
    if (c.bSimulate && c.uLowFps == 0) {
      EXPECT_GE(g_uClock - uStart, 1000000u);
    }
  }
}

TEST_F(zFrameStepTest, ARunOnAQuittingEngineReturnsAtOnce) {
  m_engine.m_bQuit = 1;
  m_engine.Run();
  EXPECT_TRUE(m_engine.m_aFrames.empty());
}

TEST_F(zFrameStepTest, TheUpdateFeedsTheCursorMoveAndAgesTimedDebugEntries) {
  zCInputModule& input = *zGetInputModule();
  input.m_fCursorX = 10.0f;
  input.m_fCursorY = 20.0f;
  m_pWindow->m_iCursorX = 15;
  m_pWindow->m_iCursorY = 12;
  ASSERT_NE(g_pTimedDebugSpheres, nullptr);
  zSTimedDebugSphere sphere;
  sphere.m_fDuration = 0.5f;
  // Both entries age by the frame's 0.2 s. The one lasting 0.5 s stays with 0.2 s elapsed, and the
  // one lasting 0.1 s has run out and is removed.
  g_pTimedDebugSpheres->m_aSpheres.Append(sphere);
  sphere.m_fDuration = 0.1f;
  g_pTimedDebugSpheres->m_aSpheres.Append(sphere);

  const zSTimePair t{0.2f, 1.0f};
  // Calls the base update directly, so the frame recording and the frame limit of the test engine
  // are bypassed.
  EXPECT_TRUE(m_engine.zIEngine::Update(&t));
  // The move is the window's cursor less the last known one: 15 - 10 = 5 and 12 - 20 = -8. The new
  // position is then stored for the next frame.
  EXPECT_EQ(input.m_fMoveX, 5.0f);
  EXPECT_EQ(input.m_fMoveY, -8.0f);
  EXPECT_EQ(input.m_fCursorX, 15.0f);
  ASSERT_EQ(g_pTimedDebugSpheres->m_aSpheres.GetCount(), 1u);
  EXPECT_FLOAT_EQ(g_pTimedDebugSpheres->m_aSpheres[0].m_fElapsed, 0.2f);
  // The list is global, so the remaining sphere is removed before other tests run.
  g_pTimedDebugSpheres->m_aSpheres.Clear();
}

TEST_F(zFrameStepTest, AKeyThatWentDownAndUpInOneFrameGivesDownThenUpAndTheLeftButtonNeverGivesAKeyEvent) {
  zCInputModule& input = *zGetInputModule();
  input.m_aKeys[1] = {1, 0, 1, 1, 0.0f, 0.0f};             // A: down and up within the frame
  input.m_aKeys[zKEY_MOUSE_LEFT] = {1, 1, 1, 0, 0.0f, 0.0f};
  input.m_aKeys[zKEY_MOUSE_RIGHT] = {1, 1, 1, 0, 0.0f, 0.0f};
  input.m_aKeys[zKEY_PAUSE] = {0, 1, 1, 0, 0.0f, 0.0f};    // not usable
  m_pWindow->m_iCursorX = 5;
  m_pWindow->m_iCursorY = 6;
  const zSTimePair t{0.01f, 1.0f};
  m_engine.DispatchUiInput(&t);
  // Key 85 is the right mouse button, which does give a key event. The left one shows only in the
  // mouse record, and the pause key is skipped because its first flag is 0.
  EXPECT_EQ(Take(), (Log{"ui update", "mouse 5,6 left root", "key 1 down", "key 1 up", "key 85 down"}));
}

TEST_F(zFrameStepTest, DoubleClicksReachTheUiOutsideTheWindowButTheMouseRecordDoesNot) {
  zCInputModule& input = *zGetInputModule();
  input.m_aKeys[zKEY_MOUSE_LEFT].m_bDown = 1;
  input.m_aDoubleClicks.Append(1);
  const zSTimePair t{0.01f, 1.0f};
  // Outside: beyond the client width, and on the first row and column.
  for (auto [x, y] : {std::pair{700, 10}, std::pair{0, 10}, std::pair{10, 0}, std::pair{640, 10}}) {
    m_pWindow->m_iCursorX = x;
    m_pWindow->m_iCursorY = y;
    m_engine.DispatchUiInput(&t);
    // The click is appended once yet reported at all four positions, so the dispatch leaves the
    // list of double clicks as it is. The left button is down, but no mouse line appears.
    EXPECT_EQ(Take(), (Log{"ui update", "double 1 at " + std::to_string(x) + "," + std::to_string(y)}));
  }
  // A window without the focus gets nothing.
  m_pWindow->m_bFocus = false;
  m_engine.DispatchUiInput(&t);
  // The desktop is still updated without focus; only the input is held back.
  EXPECT_EQ(Take(), (Log{"ui update"}));
}

TEST_F(zFrameStepTest, TypedCharactersGoToTheUiInOrderAndAreUsedUp) {
  zGetInputModule()->m_sTypedText = "ok"_zl;
  zGetInputModule()->m_sTypedText.AppendChar('!');  // a buffer of the string's own
  const zSTimePair t{0.01f, 1.0f};
  m_engine.DispatchUiInput(&t);
  EXPECT_EQ(Take(), (Log{"ui update", "char o", "char k", "char !"}));
  // The text must be emptied by the dispatch, or the same characters would be sent again in the
  // next frame.
  EXPECT_TRUE(zGetInputModule()->m_sTypedText.IsEmpty());
}

TEST_F(zFrameStepTest, AWindowClosedDuringTheDispatchGoesAfterIt) {
  const zInt32 size[2] = {100, 100};
  zIEngineWindow* pOther = m_engine.CreateWindow(&m_ui, size, false, nullptr, true);
  // While this flag is set, CloseWindow only queues the window, so the list keeps both entries.
  // The next DispatchUiInput carries out the queued close at its end.
  m_engine.m_bDispatching = 1;
  m_engine.CloseWindow(pOther);
  m_engine.m_bDispatching = 0;
  EXPECT_EQ(m_engine.m_apWindows.GetCount(), 2u);
  const zSTimePair t{0.01f, 1.0f};
  m_engine.DispatchUiInput(&t);
  EXPECT_EQ(m_engine.m_apWindows.GetCount(), 1u);
  EXPECT_EQ(m_engine.m_apDeferredCloses.GetCount(), 0u);
}

// Adds a current game to the engine, so that the frame result and the end of the run depend on the
// game and its state stack.
class zEndingTest : public zFrameStepTest {
 protected:
  void SetUp() override {
    zFrameStepTest::SetUp();
    m_engine.m_apGames.Append(&m_game);
    m_engine.m_pCurrentGame = &m_game;
  }
  void TearDown() override {
    // States left on the stack are popped here, while the game and the engine both still exist.
    m_game.PopAllStates(&m_game.m_oTime);
    zFrameStepTest::TearDown();
  }
  zCRecordingGame m_game;
};

TEST_F(zEndingTest, AnInactiveGameEndsTheFrame) {
  // With a state on the stack, the first update can fail only because the game is not active.
  m_game.PushState(&m_game.m_oTime, zNewRecordingState("R"));
  const zSTimePair t{0.01f, 1.0f};
  EXPECT_FALSE(m_engine.zIEngine::Update(&t));
  m_game.Activate(&t);
  EXPECT_TRUE(m_engine.zIEngine::Update(&t));
  m_game.Deactivate(&t);
}

TEST_F(zEndingTest, WhenTheLastStatePopsItselfTheEngineQuitsAndStopsInThatPass) {
  const zSTimePair zero{0.0f, 0.0f};
  m_game.Activate(&zero);
  zCRecordingGs* root = zNewRecordingState("R");
  // Marking the state done makes the game pop it. The stack is then empty, which makes the engine
  // quit.
  root->m_onUpdate = [](zCRecordingGs& self) { self.m_bDone = 1; };
  m_game.PushState(&zero, root);
  zTestLog().clear();

  m_engine.Run();
  // One recorded frame shows that the quit takes effect in the pass that emptied the stack, with
  // no further frame.
  EXPECT_EQ(m_engine.m_aFrames.size(), 1u);
  EXPECT_TRUE(m_engine.IsQuitting());
  // Stop deactivated the game in the same pass.
  EXPECT_FALSE(m_game.IsActive());
  EXPECT_EQ(m_game.GetStateCount(), 0);
}

TEST(zAppMain, WithoutAGameReturnsAtOnce) {
  zCStepEngine engine;
  // The context's game pointer is still null, and zAppMain returns 0 for that before any frame
  // runs.
  zSAppContext context(&engine, zVH_RESOURCE_FOLDER);
  EXPECT_EQ(zAppMain(&context, nullptr), 0);
  EXPECT_TRUE(engine.m_aFrames.empty());
}

TEST(zAppMain, ActivatesTheGamePushesTheRootStateAndRunsUntilTheStackIsEmpty) {
  // This test has no fixture, so it installs the stepping clock and the recorded sleep itself.
  const zCTestHook frameClock(&zSetFrameClock, &SteppingClock);
  const zCTestHook frameSleep(&zSetFrameSleep, &RecordSleep);
  zCStepEngine engine;
  zCRecordingGame game;
  engine.m_apGames.Append(&game);
  engine.m_pCurrentGame = &game;
  zSAppContext context(&engine, zVH_RESOURCE_FOLDER);
  context.m_pGame = &game;
  zCRecordingGs* root = zNewRecordingState("R");
  int frames = 0;
  // The counter is captured by reference and must outlive the state. The state ends itself in its
  // third update, which ends the run.
  root->m_onUpdate = [&frames](zCRecordingGs& self) {
    if (++frames == 3) self.m_bDone = 1;
  };
  context.m_pRootState = root;
  // Clearing the log after the setup makes the activation of the root state the first entry to
  // expect.
  zTestLog().clear();

  EXPECT_EQ(zAppMain(&context, nullptr), 0);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(zTestLog().front(), "R.OnActivate");
  EXPECT_EQ(zTestLog().back(), "R.destroyed");
  // zAppMain hands the root state to the game, which destroys it when it is popped. The context's
  // pointer is set to null so that it does not refer to a destroyed state.
  EXPECT_EQ(context.m_pRootState, nullptr);
  EXPECT_TRUE(engine.IsQuitting());
}

}  // namespace

/*
 * Runs a GL engine through whole frames on real windows and checks the results: pixels, the global
 * time parameter, the swap interval, close requests, focus and input. The fixture opens a 320x240
 * main window for each test, its Frame() moves the clock on and runs one engine frame, and the
 * push helpers queue SDL events that a frame or zwin::PumpEvents() then delivers. Render settings,
 * the layers renderer and the swap function are global, so the fixture puts them back. The later
 * tests manage their own engine, for capabilities, the shader archive and a complete program run.
 */
#include "engine/glengine/zGlEngine.h"

#include "common/files/zArchive.h"
#include "common/reflection/zMetaBasicTypes.h"
#include "engine/app/zAppMain.h"
#include "engine/app/zInitTermTable.h"
#include "engine/app/zProgramEntry.h"
#include "engine/app/zRecordingStates.h"
#include "engine/input/zInputModule.h"
#include "engine/glrender/zGlCaps.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zShaderParam.h"

#include "zTestFolder.h"
#include "zTestProcess.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A top state that may refuse to let the program close.
class zCRefusingGs : public zCRecordingGs {
  Z_REFLECT_OBJECT(zCRefusingGs, zCRecordingGs, 0x7e5c0001, concrete)
 public:
  // Answers from the flag, which starts false: a state refuses until a test sets it.
  bool CanQuit() override { return m_bMayQuit; }
  bool m_bMayQuit = false;
};

namespace {

// The UI window manager stand-in: one desktop per window; its drawing reads the pixel at the
// centre of the back buffer, after the layers and before the swap.
class zCProbeUiManager : public zIUIDesktop {
 public:
  // The window serves as its own desktop, so nothing is allocated and nothing has to be freed.
  void* CreateDesktop(zIEngineWindow* pWindow) override { return pWindow; }
  void RenderDesktop(void* pDesktop, void* pTarget) override {
    // The target arrives as void*, so the compiler can't check this cast; it holds as long as the
    // engine passes its view here.
    auto* pView = static_cast<zCGfxView*>(pTarget);
    (void)pDesktop;
    // Reads from whatever context is current. In a 320x240 view the pixel is (160, 120).
    glReadPixels(GLint(pView->m_uWidth / 2), GLint(pView->m_uHeight / 2), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, m_aPixel);
    ++m_iDraws;
  }
  unsigned char m_aPixel[4] = {};
  int m_iDraws = 0;
};

// Stands in for the renderer of the game's view layers. The colour comes back as bytes 0.2 * 255 =
// 51, 0.4 * 255 = 102 and 0.6 * 255 = 153.
void ClearToBlueGrey(zCGfxView& view, zIGame&) {
  glViewport(0, 0, GLsizei(view.m_uWidth), GLsizei(view.m_uHeight));
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<int> g_aSwapIntervals;
// Takes the place of the platform's swap function and logs each interval; 0 is SDL's answer for
// success. The log is global, so a test clears it before use.
int RecordSwapInterval(int iInterval) {
  g_aSwapIntervals.push_back(iInterval);
  return 0;
}

// The window id is what directs the event to one window. SDL copies the event into its queue, so a
// local is enough.
void PushWindowEvent(const zCGlWindow& window, Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window.GetHandle().Id();
  e.window.event = event;
  SDL_PushEvent(&e);
}

void PushWheel(const zCGlWindow& window, int iY) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = window.GetHandle().Id();
  e.wheel.y = iY;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
}

// Only the key code is filled in; scan code and modifiers stay zero.
void PushKey(const zCGlWindow& window, SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = window.GetHandle().Id();
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

class zGlEngineFrame : public ::testing::Test {
 protected:
  // The UI manager and the requested size have to be in place before CreateMainWindow() uses them.
  void SetUp() override {
    zResetRenderSettings();
    m_engine.m_pUIDesktop = &m_ui;
    m_engine.m_oMainWindowRequest.m_iWidth = 320;
    m_engine.m_oMainWindowRequest.m_iHeight = 240;
    m_engine.CreateMainWindow();
    ASSERT_NE(m_engine.GetMainGlWindow(), nullptr);
    // Opening a window can queue events of its own. They are pumped in and thrown away, so a test
    // meets the events it pushed itself.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The input module is reached through a global accessor and can still hold what an earlier
    // test left in it.
    if (zCInputModule* pInput = zGetInputModule()) {
      pInput->m_iWheel = 0;
      pInput->m_aDoubleClicks.Free();
      pInput->m_sTypedText.Clear();
    }
  }
  // The states go first, while the window and its context still exist. A test that never called
  // StartGame() has none to pop.
  void TearDown() override {
    if (m_game.GetStateCount() != 0) m_game.PopAllStates(&m_game.m_oTime);
    zSetViewLayersRenderer(&zRenderGameViewLayers);
    zwin::SetSwapIntervalFunction(nullptr);
    // Each window leaves the list before it is destroyed, so the list never holds a dead pointer
    // and the count falls to zero.
    while (m_engine.m_apWindows.GetCount() != 0) {
      zIEngineWindow* pWindow = m_engine.m_apWindows.GetLast();
      m_engine.m_apWindows.RemoveLast();
      m_engine.DestroyWindow(pWindow);
    }
    m_engine.m_pUIDesktop = nullptr;
    zResetRenderSettings();
  }
  // A running game with a root state of the given class.
  template <class T = zCRecordingGs>
  T* StartGame() {
    const zSTimePair zero{0.0f, 0.0f};
    m_game.Activate(&zero);
    T* pRoot = zNewRecordingState<T>("R");
    m_game.PushState(&zero, pRoot);
    m_engine.m_apGames.Append(&m_game);
    m_engine.m_pCurrentGame = &m_game;
    return pRoot;
  }
  zCGlWindow* OpenSecondWindow() {
    const zInt32 aiSize[2] = {64, 64};
    return static_cast<zCGlWindow*>(m_engine.CreateWindow(&m_ui, aiSize, false, nullptr, false));
  }
  // Adds 16 ms to the clock before the engine sees it, so the first frame runs at 0.016 and not at
  // 0. The result is the engine's own: false once it is quitting.
  bool Frame() {
    m_oTime.m_fTime += 0.016f;
    m_oTime.m_fDt = 0.016f;
    return m_engine.Frame(&m_oTime);
  }

  // The order matters: members are destroyed from the last to the first, so the engine goes before
  // the game and the UI manager it points to.
  zCProbeUiManager m_ui;
  zCRecordingGame m_game;
  zGlEngine m_engine;
  zSTimePair m_oTime{0.0f, 0.0f};
};

// The probe reads its pixel while the UI is being drawn, so finding the clear colour there proves
// that the layers were drawn first. The tolerance of 2 allows for rounding in the colour buffer.
TEST_F(zGlEngineFrame, OneFrameRendersTheGameIntoTheMainWindowBeforeTheUi) {
  StartGame();
  zSetViewLayersRenderer(&ClearToBlueGrey);
  EXPECT_TRUE(Frame());
  EXPECT_EQ(m_ui.m_iDraws, 1);
  EXPECT_NEAR(m_ui.m_aPixel[0], 51, 2);
  EXPECT_NEAR(m_ui.m_aPixel[1], 102, 2);
  EXPECT_NEAR(m_ui.m_aPixel[2], 153, 2);
  EXPECT_EQ(m_engine.GetMainView(), m_engine.GetMainGlWindow()->GetGfxView());
  EXPECT_EQ(m_engine.GetMainView()->m_bMainView, 1);
}

TEST_F(zGlEngineFrame, TheGlobalTimeParameterHoldsTheEngineTimeOfTheLastFrame) {
  StartGame();
  zCShaderParamSet& global = zGetGlobalShaderParams();
  zIShaderParam* time = global.FindParam(zGetFixedShaderParamNames().m_oTime.m_uId);
  ASSERT_NE(time, nullptr) << "the main window made it";
  ASSERT_EQ(time->GetClassId(), zCFloatShaderParam::kClassId);
  // Cleared by hand, so that only the coming frame can have set it again.
  time->m_bChanged = 0;
  // Frame() adds 0.016 first, so the parameter should hold about 41.516. The comparison is exact
  // because the same float is expected back, with no arithmetic in between.
  m_oTime.m_fTime = 41.5f;
  EXPECT_TRUE(Frame());
  EXPECT_EQ(static_cast<zCFloatShaderParam*>(time)->m_tValue, m_oTime.m_fTime);
  EXPECT_EQ(time->m_bChanged, 1);
  EXPECT_EQ(global.m_apParams.GetCount(), 1u) << "one parameter, however many main windows opened";
  // Empties the parameter set, so the pointer taken above must not be read after this call.
  m_engine.StopRenderer();
  EXPECT_TRUE(global.m_apParams.IsEmpty()) << "it goes with the renderer";
}

TEST_F(zGlEngineFrame, VerticalSyncIsAppliedOnTheFirstFrameAndThenOnlyWhenItChanges) {
  g_aSwapIntervals.clear();
  zwin::SetSwapIntervalFunction(&RecordSwapInterval);
  // The default setting is off, yet the first frame still applies it, which logs the 0.
  Frame();
  EXPECT_EQ(g_aSwapIntervals, std::vector<int>{0});
  Frame();
  // Writing the setting calls nothing by itself: the log still has one entry until the next frame
  // applies the 1. The frame after that finds no change and adds nothing.
  g_oRenderSettings.m_bVerticalSync = 1;
  EXPECT_EQ(g_aSwapIntervals.size(), 1u);
  Frame();
  Frame();
  EXPECT_EQ(g_aSwapIntervals, (std::vector<int>{0, 1}));
}

TEST_F(zGlEngineFrame, WithoutSwapControlTheSettingChangesNothing) {
  g_aSwapIntervals.clear();
  // A null function stands for a platform without swap control; the frame must still succeed with
  // the setting on.
  zwin::SetSwapIntervalFunction(nullptr);
  g_oRenderSettings.m_bVerticalSync = 1;
  EXPECT_TRUE(Frame());
  EXPECT_TRUE(g_aSwapIntervals.empty());
}

TEST_F(zGlEngineFrame, ACloseListenerThatHandlesTheRequestKeepsTheWindow) {
  zCGlWindow* pMain = m_engine.GetMainGlWindow();
  // Marking the request as handled stops the close there, so the engine neither quits nor drops
  // the window. The listener is a plain function with a user pointer, hence the lambda without
  // captures.
  pMain->AddCloseListener([](void*, zSWindowCloseRequest& request) { request.m_bHandled = true; }, nullptr);
  PushWindowEvent(*pMain, SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(Frame());
  EXPECT_FALSE(m_engine.IsQuitting());
  EXPECT_EQ(m_engine.m_apWindows.GetCount(), 1u);
}

TEST_F(zGlEngineFrame, ARefusedCloseLeavesTheMainWindowOpenAndStillHearing) {
  // The root state's CanQuit() answers false here, and that is what turns the close request down.
  StartGame<zCRefusingGs>();
  zCGlWindow* pMain = m_engine.GetMainGlWindow();
  PushWindowEvent(*pMain, SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(Frame());
  EXPECT_FALSE(m_engine.IsQuitting());

  SDL_SetWindowSize(pMain->GetHandle().SdlWindow(), 300, 200);
  // The pushed event leaves its size fields at 0, so the 300 x 200 expected below can't come from
  // it.
  PushWindowEvent(*pMain, SDL_WINDOWEVENT_SIZE_CHANGED);
  PushWheel(*pMain, -3);
  zwin::PumpEvents();
  EXPECT_EQ(pMain->m_iClientWidth, 300);
  EXPECT_EQ(pMain->m_iClientHeight, 200);
  EXPECT_EQ(pMain->GetGfxView()->m_uWidth, 300u);
  // A turn of -3 reads as -1: the field tells the direction, not the distance.
  EXPECT_EQ(zGetInputModule()->m_iWheel, -1);
}

TEST_F(zGlEngineFrame, AnAcceptedCloseSetsTheQuitFlagAndTheNextFrameEnds) {
  zCRefusingGs* pRoot = StartGame<zCRefusingGs>();
  pRoot->m_bMayQuit = true;
  PushWindowEvent(*m_engine.GetMainGlWindow(), SDL_WINDOWEVENT_CLOSE);
  // The frame that receives the close only has to set the flag, and its result is not checked; the
  // following frame must answer false.
  Frame();
  EXPECT_TRUE(m_engine.IsQuitting());
  EXPECT_FALSE(Frame());
}

TEST_F(zGlEngineFrame, ClosingASecondaryWindowClosesOnlyIt) {
  zCGlWindow* pSecond = OpenSecondWindow();
  ASSERT_NE(pSecond, nullptr);
  EXPECT_EQ(m_engine.m_apWindows.GetCount(), 2u);
  PushWindowEvent(*pSecond, SDL_WINDOWEVENT_CLOSE);
  // This frame destroys the second window, so pSecond is dangling from here on. The main window
  // stays and frames go on.
  EXPECT_TRUE(Frame());
  EXPECT_EQ(m_engine.m_apWindows.GetCount(), 1u);
  EXPECT_FALSE(m_engine.IsQuitting());
  EXPECT_TRUE(Frame());
}

TEST_F(zGlEngineFrame, WindowMessagesReachTheInputModule) {
  zCGlWindow* pMain = m_engine.GetMainGlWindow();
  zCInputModule* pInput = zGetInputModule();
  PushWheel(*pMain, -1);
  zwin::PumpEvents();
  EXPECT_EQ(pInput->m_iWheel, -1);
  // After the -1, a turn of +2 reads as 1. Adding up the signs would have given 0, so the field
  // isn't a running count of turns.
  PushWheel(*pMain, 2);
  zwin::PumpEvents();
  EXPECT_EQ(pInput->m_iWheel, 1);

  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.windowID = pMain->GetHandle().Id();
  click.button.button = SDL_BUTTON_RIGHT;
  click.button.clicks = 2;
  SDL_PushEvent(&click);
  zwin::PumpEvents();
  ASSERT_EQ(pInput->m_aDoubleClicks.GetCount(), 1u);
  // SDL numbers the right button 3, but the list holds 1: the input module has its own button
  // numbers.
  EXPECT_EQ(pInput->m_aDoubleClicks[0], 1u);

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = pMain->GetHandle().Id();
  // The event was zeroed, so the byte after the letter already ends the string.
  text.text.text[0] = 'a';
  SDL_PushEvent(&text);
  // Backspace and Return come as key presses, not as text input. Both are stored as characters in
  // order of arrival, so the backspace doesn't remove the 'a' and the result is "a\b\r".
  PushKey(*pMain, SDLK_BACKSPACE);
  PushKey(*pMain, SDLK_RETURN);
  zwin::PumpEvents();
  EXPECT_EQ(std::string(pInput->m_sTypedText.GetText()), std::string("a\b\r"));
}

TEST_F(zGlEngineFrame, ADroppedFileReachesTheDroppedFileListeners) {
  zCGlWindow* pMain = m_engine.GetMainGlWindow();
  // Static because the listener can't capture; it carries the path out of the callback.
  static std::string s_sDropped;
  pMain->AddDroppedFileListener([](void*, const zCString& path) { s_sDropped = path.GetText(); }, nullptr);
  SDL_Event drop{};
  drop.type = SDL_DROPFILE;
  drop.drop.windowID = pMain->GetHandle().Id();
  // SDL expects the path of a drop event to be allocated by SDL, since its receiver releases it
  // with SDL_free. The space checks that the path arrives in one piece.
  drop.drop.file = SDL_strdup("/tmp/dropped ship.zt");
  SDL_PushEvent(&drop);
  zwin::PumpEvents();
  EXPECT_EQ(s_sDropped, "/tmp/dropped ship.zt");
}

TEST_F(zGlEngineFrame, TheEngineHasFocusExactlyWhenOneOfItsWindowsHoldsTheKeyboard) {
  zCGlWindow* pSecond = OpenSecondWindow();
  ASSERT_NE(pSecond, nullptr);
  SDL_PumpEvents();
  // Which window gets the keyboard depends on the display, so the test assumes nothing and
  // compares the engine's answer with those of the windows and of SDL.
  const bool bAnyFocused = m_engine.GetMainGlWindow()->HasFocus() || pSecond->HasFocus();
  EXPECT_EQ(m_engine.HasFocus(), bAnyFocused);
  EXPECT_EQ(bAnyFocused, SDL_GetKeyboardFocus() != nullptr);
  // With every window gone the engine must report no focus. TearDown() then finds an empty list.
  while (m_engine.m_apWindows.GetCount() != 0) {
    zIEngineWindow* pWindow = m_engine.m_apWindows.GetLast();
    m_engine.m_apWindows.RemoveLast();
    m_engine.DestroyWindow(pWindow);
  }
  EXPECT_FALSE(m_engine.HasFocus());
}

TEST_F(zGlEngineFrame, TheMainWindowHandleIsTheMainWindowsOwnAndTheBaseClassIdIsTheBases) {
  // A second window is open so that the handle could be the wrong one; the addresses are compared,
  // not the contents.
  zCGlWindow* pSecond = OpenSecondWindow();
  ASSERT_NE(pSecond, nullptr);
  EXPECT_EQ(m_engine.GetMainWindowHandle(), &m_engine.GetMainGlWindow()->GetHandle());
  EXPECT_EQ(m_engine.GetBaseClassId(), 0x1da1b4u);
}

// A driver that records whether a context was current when the engine asked it.
std::vector<std::string> g_aCapsAsked;
// Only the EXT name gets an address, so a search has to fail on two names before it succeeds. The
// address is that of a plain byte: it may be compared with null but never called.
void* RecordingProcAddress(const char* pszName) {
  g_aCapsAsked.push_back(std::string(pszName) + (zwin::CurrentWindow() ? " in a context" : " without a context"));
  static char s_entry;
  return std::string(pszName) == "glGenBuffersEXT" ? &s_entry : nullptr;
}
// Leaves out anisotropic filtering, so the engine must report it as missing.
const char* RecordingExtensions() {
  g_aCapsAsked.push_back(zwin::CurrentWindow() ? "extensions in a context" : "extensions without a context");
  return "GL_ARB_multitexture";
}

// Opens a 320x240 main window on an engine and closes it again.
struct zSMainWindowRun {
  // Sets only the size. The test calls CreateMainWindow() itself and can first install a driver,
  // scan archives or start capturing output.
  zSMainWindowRun() {
    m_engine.m_oMainWindowRequest.m_iWidth = 320;
    m_engine.m_oMainWindowRequest.m_iHeight = 240;
  }
  ~zSMainWindowRun() {
    while (m_engine.m_apWindows.GetCount() != 0) {
      zIEngineWindow* pWindow = m_engine.m_apWindows.GetLast();
      m_engine.m_apWindows.RemoveLast();
      m_engine.DestroyWindow(pWindow);
    }
    // Archives are global and go after the windows, so an archive pointer taken by a test is no
    // longer valid once the run has ended.
    zDestroyAllArchives();
  }
  zGlEngine m_engine;
};

// The answers are found once per process: a window opened by an earlier test of the program has
// found them already, so the first context is a fresh process's.
TEST(zGlEngineMainWindow, TheCapabilitiesAreAskedOnceWhileTheFirstContextIsCurrent) {
  zRunInAFreshProcess([] {
    // Has to come before the first window, because the answers are kept after the first question.
    zSetGlCapsSource(&RecordingProcAddress, &RecordingExtensions);
    {
      zSMainWindowRun run;
      run.m_engine.CreateMainWindow();
      ASSERT_NE(run.m_engine.GetMainGlWindow(), nullptr);
      // The search goes from the core name to ARB to EXT, stops at the one that has an address,
      // and then reads the extensions: four questions, each with a context current.
      EXPECT_EQ(g_aCapsAsked, (std::vector<std::string>{"glGenBuffers in a context", "glGenBuffersARB in a context",
                                                        "glGenBuffersEXT in a context", "extensions in a context"}));
      EXPECT_TRUE(zGlHasBufferObjects());
      EXPECT_FALSE(zGlHasAnisotropicFiltering());
      EXPECT_EQ(g_aCapsAsked.size(), 4u) << "later calls answer from the cache";
    }
    zSetGlCapsSource(nullptr, nullptr);
  });
}

TEST(zGlEngineMainWindow, MesasContextOffersBufferObjectsAndAnisotropicFiltering) {
  zSMainWindowRun run;
  run.m_engine.CreateMainWindow();
  ASSERT_NE(run.m_engine.GetMainGlWindow(), nullptr);
  // These answers come from the real driver, so the test needs a context that offers both.
  EXPECT_TRUE(zGlHasBufferObjects());
  EXPECT_TRUE(zGlHasAnisotropicFiltering());
}

TEST(zGlEngineMainWindow, TheShaderArchiveOfTheDataRootIsListedWhenTheMainWindowOpens) {
  zTestFolder root;
  std::filesystem::create_directories(root / "shaders");
  zTestFolder::Write(root / "shaders/_default_vx.gl.vx", "void main() {}\n");
  zSetDataRoot(zCStringView::FromSz(root.Path().c_str()));
  ASSERT_TRUE(zScanArchiveFolders(zCStringView()));
  zCArchive* pShaders = zFindArchive("shaders"_zl, true);
  ASSERT_NE(pShaders, nullptr);
  // Without an "Archive.ini" an archive waits for its first search.
  EXPECT_FALSE(pShaders->IsListed());

  // Created only after the scan, since its destructor drops the archives; pShaders is read while
  // the run is still alive.
  zSMainWindowRun run;
  run.m_engine.CreateMainWindow();
  EXPECT_TRUE(pShaders->IsListed());
  EXPECT_NE(pShaders->FindListedStream("_default_vx.gl.vx"_zl), nullptr);
}

TEST(zGlEngineMainWindow, ADataRootWithoutShadersOpensTheWindowAndSaysSo) {
  zTestFolder root;
  zSetDataRoot(zCStringView::FromSz(root.Path().c_str()));
  zSMainWindowRun run;
  // Capturing covers just the opening of the window and ends before the first assertion, which
  // could leave the test early.
  testing::internal::CaptureStderr();
  run.m_engine.CreateMainWindow();
  const std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_NE(run.m_engine.GetMainGlWindow(), nullptr);
  EXPECT_NE(errors.find("no archive \"shaders\""), std::string::npos) << errors;
  EXPECT_NE(errors.find(root.Path()), std::string::npos) << errors;
}

// The program's path on the window engine, with stand-ins under the game's class ids: the root state
// notes the main window's title on its third frame and then leaves the stack, which ends the run.
class zCEntryRootGs : public zIGameState {
  Z_REFLECT_OBJECT(zCEntryRootGs, zIGameState, zVH_ROOT_STATE_CLASS_ID, concrete)
 public:
  // Returns early on calls one and two; the third reads the titles. The engine's title and the
  // platform window's title are read separately, so a mismatch between them would show.
  void Update(const zSTimePair*) override {
    if (++s_iFrames < 3) return;
    zIEngine* pEngine = zGetEngine();
    auto* pMain = pEngine ? static_cast<zCGlWindow*>(pEngine->m_pMainWindow) : nullptr;
    if (pMain) {
      s_sEngineTitle = pMain->GetTitle().GetText();
      s_sWindowTitle = pMain->GetHandle().Title();
    }
    // Set even when no main window was found, so the run ends instead of going on for ever.
    m_bDone = 1;
  }
  // Static because the test reads them after the run, when the state object is no longer at hand.
  static inline int s_iFrames = 0;
  static inline std::string s_sEngineTitle, s_sWindowTitle;
};

class zCEntryGame : public zIGame {
  Z_REFLECT_OBJECT(zCEntryGame, zIGame, zVH_GAME_CLASS_ID, concrete)
 public:
  // Uses the engine without a null check, so it must exist before the game is set up.
  void SetUp(zIGameState*) override {
    zGetEngine()->m_oMainWindowRequest.m_iWidth = 320;
    zGetEngine()->m_oMainWindowRequest.m_iHeight = 240;
  }
};

// Fixes the engine type, which turns the template into the plain function that zMainGuarded()
// takes.
int GlGameEntry(int argc, zCharA** argv) { return zTGameEntry<zGlEngine>(argc, argv, &zAppMain); }

TEST(zGlEngineProgram, TheGameEntryOpensTheMainWindowTitledWithTheApplicationNameAndRunsFramesUntilTheGameEnds) {
  zAnnounceBuiltinMetaTypes();
  zConstructEngineInitTerms();
  zCEntryGame::GetStaticMetaClass();
  zCEntryRootGs::GetStaticMetaClass();
  // Writable and ended by a null pointer, as main() receives it. The name differs from the title
  // expected below, so the title can't be a copy of the program name.
  char szProgram[] = "voidhaul";
  char* apszArgs[] = {szProgram, nullptr};
  EXPECT_EQ(zMainGuarded(1, apszArgs, &GlGameEntry), 0);
  EXPECT_EQ(zCEntryRootGs::s_iFrames, 3);
  EXPECT_EQ(zCEntryRootGs::s_sEngineTitle, "Void Haul");
  EXPECT_EQ(zCEntryRootGs::s_sWindowTitle, "Void Haul");
  EXPECT_EQ(zGetEngine(), nullptr);
  EXPECT_TRUE(zwin::MainWindow() == nullptr) << "shut-down closes the main window";
}

}  // namespace

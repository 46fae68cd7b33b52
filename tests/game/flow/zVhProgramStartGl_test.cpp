// The program's start-up on the sample data root under the virtual display: the main menu of a
// first start over its level, a profile created through the name prompt with typed text and
// pointer clicks (zVhTestPointer.h), then Play; Escape on the prompt; and the menu's picture where
// nothing glows against the same frame drawn through the whole glow chain.

#include "game/flow/zVhProgramStart.h"

#include "common/core/zHeap.h"
#include "game/records/zSaveFolder.h"
#include "game/flow/zVhBackGroundSwapGo.h"
#include "game/flow/zVhCampaignGs.h"
#include "game/flow/zVhDialogStates.h"
#include "game/flow/zVhGame.h"
#include "game/flow/zVhGlowRenderLayer.h"
#include "game/run/zVhGameScene.h"
#include "game/flow/zVhMainMenuGs.h"
#include "game/board/zVhMenuWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/flow/zVhRootGs.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhBoard.h"

#include "engine/app/zEngine.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"
#include "engine/glengine/zGlWindow.h"
#include "engine/glrender/zGl2dRenderModule.h"
#include "engine/glrender/zGlStates.h"
#include "engine/render/zTexture.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderPass.h"
#include "engine/render/zRenderTarget.h"
#include "engine/ui/zUIInputWidgets.h"
#include "platform/input/zinputKeys.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "zTestDensestZone.h"
#include "zTestFolder.h"
#include "zTestProcess.h"
#include "zVhTestPointer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kMenuShotFrame = 4;

// The frames counted from when the main menu is up and the splash screen has faded out (its fade
// takes 0.25 s of game time).
struct zCMenuFrames {
  int Next(const zIGame& game) {
    // The menu asks for a profile name over itself at once when there is none.
    if (game.GetStateCount() < 2 || !dynamic_cast<zCVhMainMenuGs*>(game.GetState(1))) return 0;
    if (m_fSince < 0.0f) m_fSince = game.m_oTime.m_fTime;
    if (game.m_oTime.m_fTime - m_fSince < 0.5f) return 0;
    return ++m_iFrames;
  }
  zFloat m_fSince = -1.0f;
  int m_iFrames = 0;
};
zCMenuFrames g_oShotFrames;

// The program's saves go to a fresh folder for the test's time, not beside the test program.
class zCTestSaveRoot {
 public:
  zCTestSaveRoot() { zVhSetSaveRootFolder(zCStringView::FromSz(m_folder.Path().c_str())); }
  ~zCTestSaveRoot() { zVhSetSaveRootFolder(zCStringView()); }

 private:
  zTestFolder m_folder;
};

// The program as a player starts it, each frame drawn by the test's render; the caller gives it
// a save folder (zCTestSaveRoot) that stays for what the test reads afterwards.
void RunTheProgramDrawingWith(zFnRenderViewLayers pfnRender) {
  char szProgram[] = "voidhaul";
  char* apszArgs[] = {szProgram, nullptr};
  EXPECT_EQ(zVhRunProgram(1, apszArgs, pfnRender), 0);
}

// The pixels of the main view as they stand now, bottom row first.
std::vector<unsigned char> ReadViewPixels(const zCGfxView& view) {
  std::vector<unsigned char> rgb(std::size_t(view.m_uWidth * view.m_uHeight * 3));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, GLsizei(view.m_uWidth), GLsizei(view.m_uHeight), GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

// The windows of the main window over the view, as the engine draws them after the renderer.
void DrawWindows(zCGfxView& view) {
  auto* pEngine = static_cast<zGlEngine*>(zGetEngine());
  zCGlWindow* pMain = pEngine ? pEngine->GetMainGlWindow() : nullptr;
  if (pMain && pEngine->m_pUIDesktop && pMain->GetUiRootWindow())
    zRenderUiWindowTree(*pEngine->m_pUIDesktop, pMain->GetUiRootWindow(), view);
}

// The pointer's button and Escape as the script holds them; every other key is up.
zCVhTestPointer g_oKeys;

zCVhMainMenuGs* MenuOf(const zIGame& game) {
  return game.GetStateCount() >= 2 ? dynamic_cast<zCVhMainMenuGs*>(game.GetState(1)) : nullptr;
}
zIGameState* TopOf(const zIGame& game) { return game.GetStateCount() > 0 ? game.GetState(game.GetStateCount() - 1) : nullptr; }

void TypeText(const char* text) {
  auto* pEngine = static_cast<zGlEngine*>(zGetEngine());
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  typed.text.windowID = pEngine->GetMainGlWindow()->GetHandle().Id();
  std::snprintf(typed.text.text, sizeof typed.text.text, "%s", text);
  SDL_PushEvent(&typed);
}

// What the first start shows and does, step by step: the menu asking for a name, "Ann" typed as
// SDL's text event and created, then Play.
struct zSFirstStartRun {
  enum EStep { kWaitMenu, kTyped, kCreateReleased, kPlayReleased, kDone };
  EStep step = kWaitMenu;
  int frames = 0;       // frames of the current step
  int totalFrames = 0;  // since the menu came up
  std::vector<unsigned char> level, menu;  // the first menu frame without and with the windows
  int width = 0, height = 0;
  zCIntRect title, panel;  // their screen rectangles
  bool bPromptOnTop = false, bPlayDisabled = false, bLoadingShown = false, bCampaignPushed = false;
  std::string selectText, reputationText, creditText, expectedSelectText, typedName, selectedAfterCreate;
  bool bPlayEnabledAfterCreate = false;
};
zSFirstStartRun g_oFirstStart;

zCIntRect ScreenRect(const zCUIWindow& window) { return zCIntRect(window.GetScreenPosition(), zCInt2(window.GetWidth(), window.GetHeight())); }
std::string TextOf(zCUIWindow* pWindow) { return pWindow ? std::string(pWindow->GetTitleRef().GetText(), pWindow->GetTitleRef().GetLength()) : std::string(); }

void Advance(zSFirstStartRun& run, zSFirstStartRun::EStep step) {
  run.step = step;
  run.frames = 0;
}

void RenderFirstStart(zCGfxView& view, zIGame& game) {
  zSFirstStartRun& run = g_oFirstStart;
  zRenderGameViewLayers(view, game);
  const int iMenuFrames = g_oShotFrames.Next(game);
  zCVhMainMenuGs* pMenu = MenuOf(game);
  ++run.frames;
  if (iMenuFrames > 0) ++run.totalFrames;
  zIEngine* pEngine = zGetEngine();
  if (run.totalFrames > 600 && pEngine) pEngine->m_bQuit = 1;  // a step that never came
  switch (run.step) {
    case zSFirstStartRun::kWaitMenu: {
      if (iMenuFrames < kMenuShotFrame || !pMenu) return;
      run.level = ReadViewPixels(view);
      DrawWindows(view);
      run.menu = ReadViewPixels(view);
      run.width = int(view.m_uWidth);
      run.height = int(view.m_uHeight);
      if (pMenu->m_pTitle) run.title = ScreenRect(*pMenu->m_pTitle);
      if (pMenu->m_pMainPanel) run.panel = ScreenRect(*pMenu->m_pMainPanel);
      run.bPromptOnTop = dynamic_cast<zCVhGetPlayerNameGs*>(TopOf(game)) != nullptr;
      run.bPlayDisabled = pMenu->m_pPlayButton && pMenu->m_pPlayButton->IsDisabled();
      run.selectText = TextOf(pMenu->m_pNameLabel);
      run.reputationText = TextOf(pMenu->m_pReputationLabel);
      run.creditText = TextOf(pMenu->m_pCreditLabel);
      if (pMenu->m_pGameScene)
        run.expectedSelectText = std::string(pMenu->m_pGameScene->GetRunManager().m_oHudManager.GetMenuText(zVH_TEXT_MAIN_SELECT_PLAYER).GetText());
      TypeText("Ann");
      Advance(run, zSFirstStartRun::kTyped);
      return;
    }
    case zSFirstStartRun::kTyped: {
      auto* pPrompt = dynamic_cast<zCVhGetPlayerNameGs*>(TopOf(game));
      if (!pPrompt) {
        if (pMenu && TopOf(game) == pMenu) Advance(run, zSFirstStartRun::kCreateReleased);
        return;
      }
      if (!pPrompt->m_pNameField || pPrompt->m_bDone) return;
      run.typedName = TextOf(pPrompt->m_pNameField);
      if (run.typedName == "Ann") g_oKeys.ClickStep(*pPrompt->m_pCreateButton);
      return;
    }
    case zSFirstStartRun::kCreateReleased: {
      if (!pMenu) return;
      if (pMenu->IsPhase(&zCVhMainMenuGs::WaitPhase)) {
        Advance(run, zSFirstStartRun::kPlayReleased);
        return;
      }
      if (run.frames == 1) {
        zCVhPlayer* pSelected = pMenu->GetProfile(pMenu->m_iSelectedProfile);
        run.selectedAfterCreate = pSelected ? std::string(pSelected->GetName().GetText()) : std::string();
        run.bPlayEnabledAfterCreate = pMenu->m_pPlayButton && !pMenu->m_pPlayButton->IsDisabled();
      }
      if (pMenu->m_pMainPanel && pMenu->m_pMainPanel->IsOpen()) g_oKeys.ClickStep(*pMenu->m_pPlayButton);
      return;
    }
    case zSFirstStartRun::kPlayReleased:
      if (pMenu && pMenu->m_oLoadingScreen.GetText()) run.bLoadingShown = true;
      if (dynamic_cast<zCVhCampaignGs*>(TopOf(game))) {
        run.bCampaignPushed = true;
        Advance(run, zSFirstStartRun::kDone);
        if (pEngine) pEngine->m_bQuit = 1;
      }
      return;
    case zSFirstStartRun::kDone: return;
  }
}

// The share of the rectangle's pixels that the windows changed.
double ChangedShare(const zSFirstStartRun& run, const zCIntRect& rect) {
  int changed = 0, total = 0;
  for (int y = std::max(0, rect.m_i2TopLeft.m_iY); y < std::min(run.height, rect.m_i2TopLeft.m_iY + rect.m_i2Size.m_iY); ++y) {
    for (int x = std::max(0, rect.m_i2TopLeft.m_iX); x < std::min(run.width, rect.m_i2TopLeft.m_iX + rect.m_i2Size.m_iX); ++x) {
      const std::size_t i = std::size_t(((run.height - 1 - y) * run.width + x) * 3);
      ++total;
      if (std::abs(run.level[i] - run.menu[i]) + std::abs(run.level[i + 1] - run.menu[i + 1]) +
              std::abs(run.level[i + 2] - run.menu[i + 2]) > 30)
        ++changed;
    }
  }
  return total ? double(changed) / total : 0.0;
}

}  // namespace

TEST(zVhProgramStart, AFirstStartAsksForANameCreatesItAndPlays) {
  zCTestSaveRoot saves;
  RunTheProgramDrawingWith(&RenderFirstStart);
  const zSFirstStartRun& run = g_oFirstStart;
  ASSERT_FALSE(run.menu.empty()) << "the menu came up";

  // The title and the main panel stand over the menu level.
  EXPECT_GT(run.title.m_i2Size.m_iX, 0);
  EXPECT_GT(run.panel.m_i2Size.m_iX, 0);
  EXPECT_GT(ChangedShare(run, run.title), 0.5) << "the title is drawn";
  EXPECT_GT(ChangedShare(run, run.panel), 0.5) << "the main panel is drawn";
  // No profile: the panel says so, Play waits, and the name prompt is on top.
  EXPECT_FALSE(run.expectedSelectText.empty());
  EXPECT_EQ(run.selectText, run.expectedSelectText);
  EXPECT_EQ(run.reputationText, "-");
  EXPECT_EQ(run.creditText, "-");
  EXPECT_TRUE(run.bPlayDisabled);
  EXPECT_TRUE(run.bPromptOnTop);

  // "Ann" typed and created: her file, in the binary format, selected, and Play enabled.
  EXPECT_EQ(run.typedName, "Ann");
  zCString folder;
  zGetPlayerSaveFolder(folder);
  std::ifstream file(std::string(folder.GetText()) + "Ann.sav", std::ios::binary);
  ASSERT_TRUE(file.good()) << "Save/Player/Ann.sav";
  zUInt32 uFirstWord = 0;
  file.read(reinterpret_cast<char*>(&uFirstWord), sizeof uFirstWord);
  EXPECT_EQ(uFirstWord, 7u);
  EXPECT_EQ(run.selectedAfterCreate, "Ann");
  EXPECT_TRUE(run.bPlayEnabledAfterCreate);
  // Play: the loading screen, then the campaign.
  EXPECT_TRUE(run.bLoadingShown);
  EXPECT_TRUE(run.bCampaignPushed);
  EXPECT_EQ(run.step, zSFirstStartRun::kDone);
}

namespace {

// Two pictures of the menu: before and after its camera object moved.
struct zSMovedCameraRun {
  int frames = 0;
  std::vector<unsigned char> before, after;
  zCVec3 eyeBefore, eyeAfter;  // the game camera's eye at the two pictures
};
zSMovedCameraRun g_oMovedCameraRun;

void RenderThenMoveTheMenuCamera(zCGfxView& view, zIGame& game) {
  zRenderGameViewLayers(view, game);
  zSMovedCameraRun& run = g_oMovedCameraRun;
  run.frames = g_oShotFrames.Next(game);
  if (run.frames == 3) {
    run.before = ReadViewPixels(view);
    run.eyeBefore = game.m_oCamera.m_v3Position;
    zIGameState* root = game.GetState(0);
    zCGameScene* scene = root ? zGetRootGameScene(*root) : nullptr;
    zCGameObject* camera = scene ? scene->FindGo("MenuCamera"_zl) : nullptr;
    if (camera) camera->SetPosition(zCVec3(2.5f, 2.0f, 3.0f));
  } else if (run.frames == 6) {
    run.after = ReadViewPixels(view);
    run.eyeAfter = game.m_oCamera.m_v3Position;
    if (zIEngine* pEngine = zGetEngine()) pEngine->m_bQuit = 1;
  }
}

void RunTheMenuWithAMovedCamera() {
  zCTestSaveRoot saves;
  RunTheProgramDrawingWith(&RenderThenMoveTheMenuCamera);
  const zSMovedCameraRun& run = g_oMovedCameraRun;
  ASSERT_EQ(run.frames, 6);
  ASSERT_EQ(run.before.size(), run.after.size());
  EXPECT_NEAR(run.eyeBefore.m_fZ, 4.6f, 1e-4f) << "the menu is seen from the level's camera";
  EXPECT_NEAR(run.eyeAfter.m_fX, 2.5f, 1e-4f) << "and from where it moved to";
  std::size_t changed = 0;
  for (std::size_t i = 0; i + 2 < run.before.size(); i += 3) {
    const int d = std::abs(run.before[i] - run.after[i]) + std::abs(run.before[i + 1] - run.after[i + 1]) +
                  std::abs(run.before[i + 2] - run.after[i + 2]);
    if (d > 40) ++changed;
  }
  EXPECT_GT(changed, run.before.size() / 3 / 20) << "the meshes moved on the screen";
}

}  // namespace

// A run of the program of its own: the first test's run has ended its process's engine.
TEST(zVhProgramStart, TheMenuViewFollowsTheLevelsCameraObject) { zRunInAFreshProcess(&RunTheMenuWithAMovedCamera); }

namespace {

// Escape on the name prompt of a first start, pressed and let go on alternate frames until the
// prompt leaves: the virtual display's other windows may take the focus, and a key pressed while
// the window is not focused never reaches the poll. Then a few frames more.
struct zSEscapeRun {
  int frames = 0;
  int escapeFrame = -1;  // the first press
  int uncoveredFrame = -1;
  bool bMenuUncovered = false;  // the prompt left the stack after Escape
};
zSEscapeRun g_oEscapeRun;

void RenderEscape(zCGfxView& view, zIGame& game) {
  zRenderGameViewLayers(view, game);
  zSEscapeRun& run = g_oEscapeRun;
  const int iMenuFrames = g_oShotFrames.Next(game);
  if (iMenuFrames == 0) return;
  ++run.frames;
  zCVhMainMenuGs* pMenu = MenuOf(game);
  if (!run.bMenuUncovered) {
    if (run.escapeFrame >= 0 && pMenu && TopOf(game) == pMenu) {
      run.bMenuUncovered = true;
      run.uncoveredFrame = run.frames;
    } else if (dynamic_cast<zCVhGetPlayerNameGs*>(TopOf(game))) {
      if (run.escapeFrame < 0) run.escapeFrame = run.frames;
      // Tapped every other frame until the prompt goes.
      if ((run.frames - run.escapeFrame) % 2 == 0) g_oKeys.TapEscape();
    }
  }
  zIEngine* pEngine = zGetEngine();
  if ((run.bMenuUncovered && run.frames > run.uncoveredFrame + 10) || run.frames > 300) {
    if (pEngine) pEngine->m_bQuit = 1;
  }
}

void RunEscapeOnThePrompt() {
  zCTestSaveRoot saves;
  RunTheProgramDrawingWith(&RenderEscape);
  ASSERT_GE(g_oEscapeRun.escapeFrame, 0) << "the prompt came up";
  EXPECT_TRUE(g_oEscapeRun.bMenuUncovered) << "Escape closed the prompt";
  zCString folder;
  zGetPlayerSaveFolder(folder);
  std::vector<std::string> saved;
  for (const auto& entry : std::filesystem::directory_iterator(folder.GetText())) saved.push_back(entry.path().filename().string());
  EXPECT_TRUE(saved.empty()) << "no profile was created";
}

}  // namespace

TEST(zVhProgramStart, EscapeOnTheNamePromptCreatesNothing) { zRunInAFreshProcess(&RunEscapeOnThePrompt); }

namespace {

// The menu's frame as the program draws it, where nothing glows and the glow's steps are spared, and
// the same frame drawn again through the whole glow chain, which a pass the glow layer cannot know to
// be empty forces: the pictures of the view's layers agree.
struct zSSparedGlowRun {
  std::vector<unsigned char> spared, whole;
  bool bSpared = false, bWhole = false;
};
zSSparedGlowRun g_oSparedGlow;

void RenderTheMenuBothWays(zCGfxView& view, zIGame& game) {
  zRenderGameViewLayers(view, game);
  zSSparedGlowRun& run = g_oSparedGlow;
  auto* pGame = dynamic_cast<zCVhGame*>(&game);
  if (g_oShotFrames.Next(game) != kMenuShotFrame || !pGame || !pGame->m_pGlowLayer) return;
  run.bSpared = pGame->m_pGlowLayer->IsBlank();
  run.spared = ReadViewPixels(view);
  zCVhGlowRenderLayer& glow = *pGame->m_pGlowLayer;
  glow.m_apPasses.Append(::new (zAlloc(sizeof(zCRenderPass))) zCRenderPass(&glow, "Reference"_zl, 0u));
  zRenderGameViewLayers(view, game);
  run.bWhole = !glow.IsBlank();
  run.whole = ReadViewPixels(view);
  if (zIEngine* pEngine = zGetEngine()) pEngine->m_bQuit = 1;
}

void RunTheMenuBothWays() {
  zCTestSaveRoot saves;
  RunTheProgramDrawingWith(&RenderTheMenuBothWays);
  const zSSparedGlowRun& run = g_oSparedGlow;
  ASSERT_TRUE(run.bSpared) << "nothing glows in the menu";
  ASSERT_TRUE(run.bWhole) << "the reference frame drew the whole chain";
  ASSERT_EQ(run.spared.size(), run.whole.size());
  double difference[3] = {0, 0, 0};
  bool bShowsSomething = false;
  for (std::size_t i = 0; i < run.whole.size(); ++i) {
    difference[i % 3] += std::abs(int(run.whole[i]) - int(run.spared[i]));
    bShowsSomething = bShowsSomething || run.whole[i] > 32;
  }
  EXPECT_TRUE(bShowsSomething) << "the menu's level drew";
  for (int channel = 0; channel < 3; ++channel)
    EXPECT_LT(difference[channel] / double(run.whole.size() / 3), 1.0) << "channel " << channel;
}

}  // namespace

TEST(zVhProgramStart, TheMenuWithoutGlowShowsWhatTheWholeGlowChainDraws) { zRunInAFreshProcess(&RunTheMenuBothWays); }

namespace {

// The menu's backdrop behind its meshes: the back scene draws the menu's background level (its sky,
// the sky's planet and the backdrop the swapper turns): the frame drawn again without the back
// scene differs over a good share of the view; and the backdrop has turned a few frames later.
struct zSBackdropRun {
  int frames = 0;
  zUInt32 submitted = 0;
  bool bSwapper = false;
  std::size_t changed = 0, pixels = 0;
  zCQuaternion turnBefore, turnAfter;
};
zSBackdropRun g_oBackdropRun;

zCQuaternion BackdropTurn(zIGame& game) {
  zCVhMainMenuGs* pMenu = MenuOf(game);
  zCGameObject* pBackdrop = pMenu && pMenu->m_pSwapper ? pMenu->m_pSwapper->m_pFarPrefab.Get() : nullptr;
  return pBackdrop ? pBackdrop->GetRotation() : zCQuaternion();
}

void RenderTheMenuBackdrop(zCGfxView& view, zIGame& game) {
  zRenderGameViewLayers(view, game);
  zSBackdropRun& run = g_oBackdropRun;
  run.frames = g_oShotFrames.Next(game);
  auto* pGame = dynamic_cast<zCVhGame*>(&game);
  if (run.frames == kMenuShotFrame && pGame && pGame->m_pBackSceneLayer) {
    zCViewRenderLayer& back = *pGame->m_pBackSceneLayer;
    run.submitted = back.m_uSubmitted;
    run.bSwapper = MenuOf(game) && MenuOf(game)->m_pSwapper;
    run.turnBefore = BackdropTurn(game);
    const std::vector<unsigned char> with = ReadViewPixels(view);
    auto* pScene = back.m_pScene;
    back.m_pScene = nullptr;
    zRenderGameViewLayers(view, game);
    back.m_pScene = pScene;
    const std::vector<unsigned char> without = ReadViewPixels(view);
    for (std::size_t i = 0; i + 2 < with.size() && with.size() == without.size(); i += 3) {
      ++run.pixels;
      run.changed += std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) + std::abs(with[i + 2] - without[i + 2]) > 30;
    }
  } else if (run.frames == kMenuShotFrame + 8) {
    run.turnAfter = BackdropTurn(game);
    if (zIEngine* pEngine = zGetEngine()) pEngine->m_bQuit = 1;
  }
}

void RunTheMenuBackdrop() {
  zCTestSaveRoot saves;
  RunTheProgramDrawingWith(&RenderTheMenuBackdrop);
  const zSBackdropRun& run = g_oBackdropRun;
  ASSERT_GT(run.pixels, 0u);
  EXPECT_GE(run.submitted, 3u) << "the sky, its planet and the backdrop";
  EXPECT_TRUE(run.bSwapper) << "the background level's swapper started";
  EXPECT_GT(run.changed, run.pixels / 20) << "the backdrop shows round the menu's meshes";
  EXPECT_NE(run.turnBefore.m_fY, run.turnAfter.m_fY) << "the backdrop turns";
}

// Two frames of the same size agree to the eye: per channel, their mean difference is below one
// colour step.
void ExpectTheSameToTheEye(const std::vector<unsigned char>& drawn, const std::vector<unsigned char>& sampled) {
  ASSERT_FALSE(sampled.empty());
  ASSERT_EQ(drawn.size(), sampled.size());
  double difference[3] = {0, 0, 0};
  for (std::size_t i = 0; i < sampled.size(); ++i) difference[i % 3] += std::abs(int(sampled[i]) - int(drawn[i]));
  for (int channel = 0; channel < 3; ++channel)
    EXPECT_LT(difference[channel] / double(sampled.size() / 3), 1.0) << "channel " << channel;
}

// The first start's menu with its name prompt over the darkening mask, windows and all, as the
// program draws it (the flat mask filled), and the same frame drawn again with every picture
// sampled: the two agree.
struct zSFlatFillRun {
  std::vector<unsigned char> filled, sampled;
  bool bPrompt = false, bMaskFlat = false;
  zUInt32 shrunkCopies = 0;
};
zSFlatFillRun g_oFlatFill;

// The frame as drawn (one-colour pictures filled flat, shrunk ones read from their copies), then
// drawn again with every picture sampled from its own texture; the program then ends.
void ReadFilledThenSampledAndQuit(zCGfxView& view, zIGame& game, std::vector<unsigned char>& filled,
                                  std::vector<unsigned char>& sampled) {
  DrawWindows(view);
  filled = ReadViewPixels(view);
  zCGl2dRenderModule& module = zGetGl2dRenderModule();
  module.m_bFlatFills = 0;
  module.m_bShrunkCopies = 0;
  zRenderGameViewLayers(view, game);
  DrawWindows(view);
  sampled = ReadViewPixels(view);
  module.m_bFlatFills = 1;
  module.m_bShrunkCopies = 1;
  if (zIEngine* pEngine = zGetEngine()) pEngine->m_bQuit = 1;
}


void RenderTheMenuFilledAndSampled(zCGfxView& view, zIGame& game) {
  zRenderGameViewLayers(view, game);
  zSFlatFillRun& run = g_oFlatFill;
  if (g_oShotFrames.Next(game) != kMenuShotFrame) return;
  run.bPrompt = dynamic_cast<zCVhGetPlayerNameGs*>(TopOf(game)) != nullptr;
  const zCResourceHandle mask = zVhLoadMenuPicture("UI\\pause-mask.png"_zl);
  zUInt8 rgba[4] = {};
  run.bMaskFlat = zTextureOf(mask) && zGlUniformTextureColour(*zTextureOf(mask), rgba);
  run.shrunkCopies = zGlShrunkCopyCount();
  ReadFilledThenSampledAndQuit(view, game, run.filled, run.sampled);
}

void RunTheMenuFilledAndSampled() {
  zCTestSaveRoot saves;
  RunTheProgramDrawingWith(&RenderTheMenuFilledAndSampled);
  const zSFlatFillRun& run = g_oFlatFill;
  ASSERT_TRUE(run.bPrompt) << "the name prompt is up over its mask";
  EXPECT_TRUE(run.bMaskFlat) << "the mask is a picture of one colour, filled";
  EXPECT_GT(run.shrunkCopies, 0u) << "the menu's panels, drawn shrunk, are read from copies";
  ExpectTheSameToTheEye(run.filled, run.sampled);
}

// A run frame: the densest zone of the last delivery staged in the menu's game scene and seen from
// above, glow, windows and all, as the program draws it and again with every picture sampled.
struct zSRunFrameRun {
  std::vector<unsigned char> filled, sampled;
  bool bStaged = false;
  zUInt32 menuSubmitted = 0, runSubmitted = 0;
  int frames = 0;
};
zSRunFrameRun g_oRunFrame;
zCVec3 g_v3RunCentre;
// Frames after the staging for the spawned entities to take their places.
constexpr int kRunSettleFrames = 4;

zUInt32 SceneSubmitted(zCGfxView& view) {
  auto* scene = dynamic_cast<zCViewRenderLayer*>(zFindRenderLayer(*view.m_pLayers, "scene"_zl));
  return scene ? scene->m_uSubmitted : 0;
}

void RenderARunFilledAndSampled(zCGfxView& view, zIGame& game) {
  zSRunFrameRun& run = g_oRunFrame;
  if (run.bStaged) zTestLookDownAt(game, g_v3RunCentre);
  zRenderGameViewLayers(view, game);
  if (!run.bStaged) {
    if (g_oShotFrames.Next(game) != kMenuShotFrame) return;
    run.menuSubmitted = SceneSubmitted(view);
    run.bStaged = zTestStageTheDensestZone(game, g_v3RunCentre);
    if (!run.bStaged)
      if (zIEngine* pEngine = zGetEngine()) pEngine->m_bQuit = 1;
    return;
  }
  if (++run.frames < kRunSettleFrames) return;
  run.runSubmitted = SceneSubmitted(view);
  ReadFilledThenSampledAndQuit(view, game, run.filled, run.sampled);
}

void RunARunFilledAndSampled() {
  zCTestSaveRoot saves;
  RunTheProgramDrawingWith(&RenderARunFilledAndSampled);
  const zSRunFrameRun& run = g_oRunFrame;
  ASSERT_TRUE(run.bStaged) << "the last delivery's densest zone spawned its group";
  EXPECT_GT(run.runSubmitted, run.menuSubmitted) << "the zone's entities are drawn beside the menu's level";
  ExpectTheSameToTheEye(run.filled, run.sampled);
}

}  // namespace

TEST(zVhProgramStart, TheMenuShowsItsBackgroundLevelWithTheSkyAndTheTurningBackdrop) {
  zRunInAFreshProcess(&RunTheMenuBackdrop);
}

TEST(zVhProgramStart, TheMenuWithItsFlatMaskFilledShowsWhatSamplingEveryPictureDraws) {
  zRunInAFreshProcess(&RunTheMenuFilledAndSampled);
}

TEST(zVhProgramStart, ARunFrameOfTheBusiestZoneDrawsWhatSamplingEveryPictureDraws) {
  zRunInAFreshProcess(&RunARunFilledAndSampled);
}

// The whole program on the sample data root under the virtual display: the splash loading screen
// while the library loads, then the main menu; a player clicks the stand-in buttons through mouse
// messages to the real window (the profile prompt's Create, then the menu's Quit), and the program
// ends by itself with exit code 0.

#include "game/flow/zVhStandIn.h"

#include "engine/app/zEngine.h"
#include "engine/app/zGame.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glengine/zGlWindow.h"
#include "engine/ui/zUIWidgets.h"
#include "game/flow/zSaveFolder.h"
#include "game/flow/zVhDialogStates.h"
#include "game/flow/zVhMainMenuGs.h"
#include "game/flow/zVhRootGs.h"
#include "game/flow/zVhStandInPanel.h"
#include "platform/input/zinputKeys.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "zTestFolder.h"
#include "zTestProcess.h"

#include <algorithm>
#include <filesystem>

namespace {

// The left button as the input poll reads it: held while the test says so.
class zCProgramTestKeys : public zinput::IKeySource {
 public:
  void Refresh() override {}
  bool IsDown(int iVirtualKey) override { return iVirtualKey == zinput::kVkLButton && m_bLeft; }
  bool IsFrenchLayout() override { return false; }
  bool m_bLeft = false;
};

// A click on a button over several frames: the pointer moves onto it (with the window given the
// focus, which the virtual display's other windows may take), the button goes down, then up.
struct zSClicker {
  zCUIButton* m_pButton = nullptr;
  int m_iStep = 0;
  int m_iClicks = 0;

  void Start(zCUIButton* pButton) {
    if (pButton == m_pButton) return;
    m_pButton = pButton;
    m_iStep = 0;
  }
  // One frame of the click; the state the button belongs to reacts in the next frames' updates.
  void Frame(zCGlWindow& window, zCProgramTestKeys& keys) {
    if (!m_pButton) return;
    const zCInt2 centre = m_pButton->ToScreen(m_pButton->GetWidth() / 2, m_pButton->GetHeight() / 2);
    SDL_Window* pSdlWindow = SDL_GetWindowFromID(window.GetHandle().Id());
    switch (m_iStep++ % 4) {
      case 0: {
        SDL_SetWindowInputFocus(pSdlWindow);
        SDL_WarpMouseInWindow(pSdlWindow, centre.m_iX, centre.m_iY);
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.windowID = window.GetHandle().Id();
        motion.motion.x = centre.m_iX;
        motion.motion.y = centre.m_iY;
        SDL_PushEvent(&motion);
        break;
      }
      case 1:
        keys.m_bLeft = true;
        break;
      case 2:
        keys.m_bLeft = false;
        ++m_iClicks;
        break;
      default:
        break;  // a frame for the state to react; another round if it did not
    }
  }
};

struct zSProgramRun {
  int frames = 0;
  int splashFrames = 0;
  int brightestBand = 0;  // the green of the splash picture's band at its brightest
  bool splashShown = false;  // in the frame presented last
  bool menuSeen = false;
  bool quitClicked = false;
  bool forcedEnd = false;
  zCProgramTestKeys keys;
  zSClicker clicker;
};
zSProgramRun g_oRun;

// The splash picture (256 x 128 in the sample data) sits centred at the UI scale (height / 1440);
// its band of the game's text colour lies 96 to 112 texels down. The desktop draws after the view's
// layers, so the picture is read from the last frame, before this frame draws: the virtual
// display's software driver presents by copying, and the back buffer keeps that frame.
int SplashBandGreen(const zCGfxView& view) {
  const zFloat fScale = zFloat(view.m_uHeight) / 1440.0f;
  const int x = int(view.m_uWidth) / 2;
  const int yFromTop = int(view.m_uHeight) / 2 - int(64.0f * fScale) + int(104.0f * fScale);
  unsigned char rgb[3] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, int(view.m_uHeight) - 1 - yFromTop, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  return rgb[0] < 80 ? rgb[1] : 0;
}

void RenderAndPlay(zCGfxView& view, zIGame& game) {
  zSProgramRun& run = g_oRun;
  if (run.splashShown) run.brightestBand = std::max(run.brightestBand, SplashBandGreen(view));
  zVhRenderSceneAndCaption(view, game);
  ++run.frames;
  auto* pEngine = dynamic_cast<zGlEngine*>(zGetEngine());
  zCGlWindow* pWindow = pEngine ? pEngine->GetMainGlWindow() : nullptr;
  auto* pRoot = dynamic_cast<zCVhRootGs*>(game.GetRootState());
  if (!pWindow || !pRoot) return;
  run.splashShown = pRoot->IsPhase(&zCVhRootGs::LoadMenuLevels);
  run.splashFrames += run.splashShown;
  zIGameState* pTop = game.GetTopState();
  if (auto* pPrompt = dynamic_cast<zCVhGetPlayerNameGs*>(pTop)) {
    run.clicker.Start(zVhFindStandInButton(pPrompt->m_pPanel, "Create"_zl));
  } else if (auto* pMenu = dynamic_cast<zCVhMainMenuGs*>(pTop); pMenu && pMenu->GetProfileCount() > 0) {
    run.menuSeen = true;
    run.clicker.Start(zVhFindStandInButton(pMenu->m_apPanels[0], "Quit"_zl));
    run.quitClicked = run.clicker.m_iClicks > 0;
  }
  run.clicker.Frame(*pWindow, run.keys);
  // A run that goes wrong still ends.
  if (run.frames > 2000 && pEngine) {
    run.forcedEnd = true;
    pEngine->m_bQuit = 1;
  }
}

void RunTheProgramAndQuitFromTheMenu() {
  zTestFolder saves;
  zVhSetSaveRootFolder(zCStringView::FromSz(saves.Path().c_str()));
  zinput::IKeySource* pOldKeys = zinput::SetKeySource(&g_oRun.keys);
  char szProgram[] = "voidhaul";
  char* apszArgs[] = {szProgram, nullptr};
  EXPECT_EQ(zVhRunProgram(1, apszArgs, &RenderAndPlay), 0);
  zinput::SetKeySource(pOldKeys);
  zVhSetSaveRootFolder(zCStringView());

  const zSProgramRun& run = g_oRun;
  EXPECT_GT(run.splashFrames, 0) << "the root loads behind the loading screen";
  EXPECT_GT(run.brightestBand, 150) << "the splash picture's band shows";
  EXPECT_TRUE(run.menuSeen) << "the prompt's Create made a profile and the menu came back";
  EXPECT_FALSE(run.forcedEnd) << "the Quit button ended the program";
  EXPECT_TRUE(run.quitClicked);
  EXPECT_TRUE(std::filesystem::exists(saves / "Save/Player/Pilot.sav")) << "the prompt's profile was saved";
}

}  // namespace

TEST(zVhProgram, TheSplashThenTheMenuWhoseQuitButtonEndsTheProgram) { zRunInAFreshProcess(&RunTheProgramAndQuitFromTheMenu); }

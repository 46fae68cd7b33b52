// The whole program on the sample data root under the virtual display: the splash loading screen
// while the library loads, then the main menu; the profile prompt's Create and then the menu's Quit
// are clicked, and the program ends by itself with exit code 0. The clicks are the buttons' own
// (Click): the sample pictures are 32-pixel squares, so the panels' buttons lie outside the
// rectangles of the mask and boards that hold them, where the pointer's hit tests stop.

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
#include "game/hud/zVhButton.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "zTestFolder.h"
#include "zTestProcess.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct zSProgramRun {
  int frames = 0;
  int splashFrames = 0;
  int brightestBand = 0;  // the green of the splash picture's band at its brightest
  bool splashShown = false;  // in the frame presented last
  bool menuSeen = false;
  bool quitClicked = false;
  bool forcedEnd = false;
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
  zRenderGameViewLayers(view, game);
  ++run.frames;
  auto* pEngine = dynamic_cast<zGlEngine*>(zGetEngine());
  zCGlWindow* pWindow = pEngine ? pEngine->GetMainGlWindow() : nullptr;
  auto* pRoot = dynamic_cast<zCVhRootGs*>(game.GetRootState());
  if (!pWindow || !pRoot) return;
  run.splashShown = pRoot->IsPhase(&zCVhRootGs::LoadMenuLevels);
  run.splashFrames += run.splashShown;
  zIGameState* pTop = game.GetTopState();
  if (auto* pPrompt = dynamic_cast<zCVhGetPlayerNameGs*>(pTop); pPrompt && pPrompt->m_pCreateButton && !pPrompt->m_bDone) {
    pPrompt->m_pCreateButton->Click();
  } else if (auto* pMenu = dynamic_cast<zCVhMainMenuGs*>(pTop); pMenu && pMenu->GetProfileCount() > 0 && !run.quitClicked) {
    run.menuSeen = true;
    pMenu->m_pQuitButton->Click();
    run.quitClicked = true;
  }
  // A run that goes wrong still ends.
  if (run.frames > 2000 && pEngine) {
    run.forcedEnd = true;
    pEngine->m_bQuit = 1;
  }
}

void RunTheProgramAndQuitFromTheMenu() {
  zTestFolder saves;
  zVhSetSaveRootFolder(zCStringView::FromSz(saves.Path().c_str()));
  char szProgram[] = "voidhaul";
  char* apszArgs[] = {szProgram, nullptr};
  EXPECT_EQ(zVhRunProgram(1, apszArgs, &RenderAndPlay), 0);
  zVhSetSaveRootFolder(zCStringView());

  const zSProgramRun& run = g_oRun;
  EXPECT_GT(run.splashFrames, 0) << "the root loads behind the loading screen";
  EXPECT_GT(run.brightestBand, 150) << "the splash picture's band shows";
  EXPECT_TRUE(run.menuSeen) << "the prompt's Create made a profile and the menu came back";
  EXPECT_FALSE(run.forcedEnd) << "the Quit button ended the program";
  EXPECT_TRUE(run.quitClicked);
  // The prompt's default name, the menu text "Main_DefaultPlayerName", is the profile's.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(saves / "Save/Player")) files.push_back(entry.path().filename().string());
  ASSERT_EQ(files.size(), 1u) << "the prompt's profile was saved";
  EXPECT_EQ(files[0].rfind("Main DefaultPlayerName", 0), 0u) << files[0];
}

}  // namespace

TEST(zVhProgram, TheSplashThenTheMenuWhoseQuitButtonEndsTheProgram) { zRunInAFreshProcess(&RunTheProgramAndQuitFromTheMenu); }

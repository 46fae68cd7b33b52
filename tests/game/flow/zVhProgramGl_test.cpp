// The whole program on the sample data root under the virtual display: the splash loading screen
// while the library loads, then the main menu; the profile prompt's Create, the menu's Player, the
// new profile's button and then Quit are clicked with the pointer (zVhTestPointer.h), and the
// program ends by itself with exit code 0. The menu speaks the root's language.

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
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhPlayerButton.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestProcess.h"
#include "zVhTestPointer.h"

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
  bool profilesOpened = false;  // Player slid the profile panel in
  bool profileChosen = false;   // the profile's button brought the main panel back
  bool quitClicked = false;
  bool forcedEnd = false;
  std::string playTitle;  // the Play button's text
};
zSProgramRun g_oRun;
zCVhTestPointer g_oPointer;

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
    g_oPointer.ClickStep(*pPrompt->m_pCreateButton);
  } else if (auto* pMenu = dynamic_cast<zCVhMainMenuGs*>(pTop); pMenu && pMenu->GetProfileCount() > 0) {
    run.menuSeen = true;
    if (pMenu->m_pPlayButton) run.playTitle = pMenu->m_pPlayButton->GetTitleRef().GetText();
    const bool bProfiles = pMenu->IsPhase(&zCVhMainMenuGs::ProfilesPhase);
    run.profilesOpened = run.profilesOpened || bProfiles;
    if (!run.profilesOpened) {
      g_oPointer.ClickStep(*pMenu->m_pPlayerButton);
    } else if (bProfiles) {
      // Its button once the panel has come to rest: the pointer reaches it there.
      if (pMenu->m_pProfilePanel->IsOpen()) g_oPointer.ClickStep(*pMenu->m_apProfileButtons[0]);
    } else {
      run.profileChosen = true;
      // Quit once the main panel is back in place.
      if (pMenu->m_pMainPanel->IsOpen() && g_oPointer.ClickStep(*pMenu->m_pQuitButton)) run.quitClicked = true;
    }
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
  const zCTestHook<zinput::IKeySource*> keys(&zinput::SetKeySource, &g_oPointer);
  char szProgram[] = "voidhaul";
  char* apszArgs[] = {szProgram, nullptr};
  EXPECT_EQ(zVhRunProgram(1, apszArgs, &RenderAndPlay), 0);
  zVhSetSaveRootFolder(zCStringView());

  const zSProgramRun& run = g_oRun;
  EXPECT_GT(run.splashFrames, 0) << "the root loads behind the loading screen";
  EXPECT_GT(run.brightestBand, 150) << "the splash picture's band shows";
  EXPECT_TRUE(run.menuSeen) << "the prompt's Create made a profile and the menu came back";
  EXPECT_TRUE(run.profilesOpened) << "Player opened the profile panel";
  EXPECT_TRUE(run.profileChosen) << "the profile's button brought the main panel back";
  EXPECT_FALSE(run.forcedEnd) << "the Quit button ended the program";
  EXPECT_TRUE(run.quitClicked);
  // The root picks English before the menu reads its workbook's texts (the sample texts are the
  // keys' words; the French column marks them).
  EXPECT_EQ(run.playTitle, "Main Play");
  // The prompt's default name, the menu text "Main_DefaultPlayerName", is the profile's.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(saves / "Save/Player")) files.push_back(entry.path().filename().string());
  ASSERT_EQ(files.size(), 1u) << "the prompt's profile was saved";
  EXPECT_EQ(files[0].rfind("Main DefaultPlayerName", 0), 0u) << files[0];
}

}  // namespace

TEST(zVhProgram, TheSplashThenTheMenuWhoseQuitButtonEndsTheProgram) { zRunInAFreshProcess(&RunTheProgramAndQuitFromTheMenu); }

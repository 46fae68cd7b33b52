// The program's start-up: the crash handler and the catch-all of the program entry, then the game
// entry with the window engine and the application context. The engine's own start-up (its
// init-term) makes the game and its root state by class id, opens the main window titled with the
// application's name, and the application handler runs the engine's frames until the window closes.

#include "game/flow/zVhProgramStart.h"

#include "engine/app/zAppContext.h"
#include "engine/app/zAppMain.h"
#include "engine/app/zGame.h"
#include "engine/app/zGameState.h"
#include "engine/app/zInitTermTable.h"
#include "engine/app/zProgramEntry.h"
#include "engine/app/zStaticUnits.h"
#include "engine/audio/zFModModule.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zCgRenderModule.h"
#include "engine/glrender/zGl2dRenderModule.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/ui/zUIManager.h"
#include "game/flow/zProgramUnits.h"

namespace {

// The program's render module, started with the main window.
zCCgRenderModule g_oRenderModule;

// The audio module is a static object of the audio library; naming it here links it into the
// program, whose every build must have one.
[[maybe_unused]] zCFModModule& g_rAudioModule = zGetFModModule();

int GameEntry(int iArgCount, zCharA** apszArguments) {
  zGetGl2dRenderModule();
  return zTGameEntry<zGlEngine>(iArgCount, apszArguments, &zAppMain, &zMakeUIManager);
}

}  // namespace

int zVhRunProgram(int iArgCount, zCharA** apszArguments, zFnRenderViewLayers pfnRender) {
  // The engine draws the view's layers by itself; only a caller's own renderer (a test reading the
  // frames back) is set, for this run alone.
  const bool bOwnRenderer = pfnRender != &zRenderGameViewLayers;
  const zFnRenderViewLayers pfnPrevious = bOwnRenderer ? zSetViewLayersRenderer(pfnRender) : nullptr;
  zConstructStaticUnits(kProgramStaticUnits);
  const int iExit = zMainGuarded(iArgCount, apszArguments, &GameEntry);
  if (bOwnRenderer) zSetViewLayersRenderer(pfnPrevious);
  return iExit;
}

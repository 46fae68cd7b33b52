// The program's start-up: the crash handler and the catch-all of the program entry, then the game
// entry with the window engine and the application context. The engine's own start-up (its
// init-term) makes the game and its root state by class id, opens the main window titled with the
// application's name, and the application handler runs the engine's frames until the window closes.

#include "game/flow/zVhStandIn.h"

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
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "game/flow/zProgramUnits.h"

namespace {

// The program's render module, started with the main window.
zCCgRenderModule g_oRenderModule;

// The audio module is a static object of the audio library; naming it here links it into the
// program, whose every build must have one.
[[maybe_unused]] zCFModModule& g_rAudioModule = zGetFModModule();

// The text line over the scene, in the 2D module's default font.
constexpr zCStringView kCaption = "VOID HAUL"_zl;

}  // namespace

void zVhRenderSceneAndCaption(zCGfxView& view, zIGame& game) {
  zRenderGameViewLayers(view, game);
  zIRenderModule* pModule = zGetRenderModule();
  zI2dRenderModule* p2d = zGet2dRenderModule();
  if (!pModule || !p2d) return;
  pModule->Begin2d(view.m_uWidth, view.m_uHeight);
  p2d->DrawText(nullptr, kCaption, zCVec2(32.0f, 32.0f), zCColor(0.9f, 0.85f, 0.4f, 1.0f), 6.0f);
  pModule->End2d();
}

namespace {

zFnRenderViewLayers g_pfnProgramRender = &zVhRenderSceneAndCaption;

int GameEntry(int iArgCount, zCharA** apszArguments) {
  zGetGl2dRenderModule();
  zSetViewLayersRenderer(g_pfnProgramRender);
  return zTGameEntry<zGlEngine>(iArgCount, apszArguments, &zAppMain);
}

}  // namespace

int zVhRunProgram(int iArgCount, zCharA** apszArguments, zFnRenderViewLayers pfnRender) {
  g_pfnProgramRender = pfnRender;
  zConstructStaticUnits(kProgramStaticUnits);
  return zMainGuarded(iArgCount, apszArguments, &GameEntry);
}

// The stand-in for the game's root state until the game states exist, and the program's start-up
// around it: the crash handler and the catch-all of the program entry, then the game entry with the
// window engine and the application context. The engine's own start-up (its init-term) makes the game and its root
// state by class id, opens the main window titled with the application's name, and the application
// handler runs the engine's frames until the window closes.
//
// The stand-in registers a small class under the root state's class id, so that the engine's real
// path runs with the game. It shows the main menu's background level through the game's pipeline
// and a line of text in the default font, the picture the game flow's menu will show behind its
// windows.

#include "game/flow/zVhStandIn.h"

#include "common/reflection/zMetaTypeOf.h"
#include "engine/app/zAppContext.h"
#include "engine/app/zAppMain.h"
#include "engine/app/zGame.h"
#include "engine/app/zGameState.h"
#include "engine/app/zInitTermTable.h"
#include "engine/app/zProgramEntry.h"
#include "engine/app/zStaticUnits.h"
#include "engine/audio/zFModModule.h"
#include "engine/game/zGameLevelManager.h"
#include "engine/game/zGameScene.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "engine/glrender/zCgRenderModule.h"
#include "engine/glrender/zGl2dRenderModule.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "game/flow/zProgramUnits.h"
#include "game/flow/zVhGameScene.h"

// Stands in for the game's root state until the game states exist: it stays on the stack, lets the
// program close and shows the menu's background level through the game, seen through the level's
// camera.
class zCProgramRootGs : public zIGameState {
  Z_REFLECT_OBJECT(zCProgramRootGs, zIGameState, zVH_ROOT_STATE_CLASS_ID, concrete)

 public:
  zCProgramRootGs() {
    zCCamera& camera = m_oScene.m_pCameraContext->m_oCamera;
    camera.m_fNear = 0.1f;
    camera.m_fFar = 100.0f;
  }
  ~zCProgramRootGs() override {
    if (m_oScene.IsPlaying()) m_oScene.Stop();
  }

  // The menu level joins the scene, which starts and goes to the main view's "scene" layer; a
  // missing or damaged level has said so on the log and the frame stays empty.
  void OnActivate(const zSTimePair* pTime) override {
    zIGameState::OnActivate(pTime);
    m_oScene.m_pGame = m_pGame;
    zCResourceRefPath level;
    level.Set("Zt"_zl, "MenuBg.level.zt"_zl);
    m_oScene.m_oLevelManager.LoadMaster(level, true);
    m_oScene.Start();
    FollowSceneCamera();
    if (m_pGame) m_pGame->SetScene(zGetMainGfxView(), &m_oScene.m_oSceneGraph);
  }
  // The view lets the scene go before the state does.
  void OnDeactivate(const zSTimePair* pTime) override {
    if (m_pGame) m_pGame->SetScene(zGetMainGfxView(), nullptr);
    zIGameState::OnDeactivate(pTime);
  }
  void Update(const zSTimePair* pTime) override {
    m_oScene.Update(pTime);
    FollowSceneCamera();
  }

  zCVhGameScene m_oScene;

 private:
  // The scene's camera, as the level's camera objects left it, is the game's.
  void FollowSceneCamera() {
    if (m_pGame) m_pGame->m_oCamera = m_oScene.m_pCameraContext->m_oCamera;
  }
};

namespace {

// The program's render module, started with the main window.
zCCgRenderModule g_oRenderModule;

// The audio module is a static object of the audio library; naming it here links it into the
// program, whose every build must have one.
[[maybe_unused]] zCFModModule& g_rAudioModule = zGetFModModule();

// Announced like the glue's lists, after them: the engine's start-up builds them with the rest and
// then finds them by class id.
#define Z_PROGRAM_STAND_IN_CLASSES(ROW, LATER) ROW(zCProgramRootGs)
constexpr zSMetaTypeAnnouncement kProgramStandInClasses[] = Z_META_ANNOUNCEMENTS(Z_PROGRAM_STAND_IN_CLASSES);

// The text line over the scene, in the 2D module's default font.
constexpr zCStringView kCaption = "VOID HAUL"_zl;

}  // namespace

zCGameScene* zVhGetStandInScene(zIGame& game) {
  auto* root = dynamic_cast<zCProgramRootGs*>(game.GetRootState());
  return root ? &root->m_oScene : nullptr;
}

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
  zAnnounceMetaTypes(kProgramStandInClasses);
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

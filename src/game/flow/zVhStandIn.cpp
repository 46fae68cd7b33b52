// The stand-in for the game until the game flow exists, and the program's start-up around it: the
// crash handler and the catch-all of the program entry, then the game entry with the window engine
// and the application context. The engine's own start-up (its init-term) makes the game and its root
// state by class id, opens the main window titled with the application's name, and the application
// handler runs the engine's frames until the window closes.
//
// The stand-in registers two small classes under the game's and the root state's class ids, so that
// the engine's real path runs. It shows the main menu's background level and a line of text in the
// default font, the picture the game flow's menu will show behind its windows.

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

// Stands in for the game until the game flow exists: a windowed main window showing the menu's
// background level, seen through the level's camera.
class zCProgramGame : public zIGame {
  Z_REFLECT_OBJECT(zCProgramGame, zIGame, zVH_GAME_CLASS_ID, concrete)

 public:
  zCProgramGame() : m_oLevels(&m_oScene) {
    m_oScene.AddContext(&m_oCameraContext);
    m_oCameraContext.m_oCamera.m_fNear = 0.1f;
    m_oCameraContext.m_oCamera.m_fFar = 100.0f;
  }
  ~zCProgramGame() override { m_oLevels.DestroyAll(); }

  void SetUp(zIGameState* pRootState) override {
    zIGame::SetUp(pRootState);
    if (zIEngine* pEngine = zGetEngine()) {
      pEngine->m_oMainWindowRequest.m_iWidth = 1280;
      pEngine->m_oMainWindowRequest.m_iHeight = 720;
    }
  }
  // The "scene" layer clears to the empty space colour and shows the menu level, once the main
  // window's renderer is there for its meshes.
  void CreateRenderPipeline(zCGfxView* pView) override {
    zIGame::CreateRenderPipeline(pView);
    if (!pView) return;
    if (auto* pLayer = dynamic_cast<zCViewRenderLayer*>(zFindRenderLayer(*pView->m_pLayers, "scene"_zl))) {
      pLayer->m_bUseOwnClearColor = 1;
      pLayer->m_cClearColor = zCColor(0.02f, 0.03f, 0.08f, 1.0f);
    }
    m_oScene.m_pGame = this;
    // A missing or damaged level has said so on the log; the frame stays empty.
    zCResourceRefPath level;
    level.Set("Zt"_zl, "MenuBg.level.zt"_zl);
    m_oLevels.LoadMaster(level, true);
    m_oScene.Start();
    m_oCamera = m_oCameraContext.m_oCamera;
    SetScene(pView, &m_oScene.m_oSceneGraph);
  }
  // The scene's camera, as the level's camera objects left it, is the game's.
  bool Update(const zSTimePair* pTime) override {
    m_oScene.Update(pTime);
    m_oCamera = m_oCameraContext.m_oCamera;
    return zIGame::Update(pTime);
  }

  // Declared before the scene, which lets it go when it is destroyed.
  zCCameraSceneContext m_oCameraContext;
  zCGameScene m_oScene;
  zCGameLevelManager m_oLevels;
};

// Stands in for the game's root state: it stays on the stack and lets the program close.
class zCProgramRootGs : public zIGameState {
  Z_REFLECT_OBJECT(zCProgramRootGs, zIGameState, zVH_ROOT_STATE_CLASS_ID, concrete)
};

namespace {

// The program's render module, started with the main window.
zCCgRenderModule g_oRenderModule;

// The audio module is a static object of the audio library; naming it here links it into the
// program, whose every build must have one.
[[maybe_unused]] zCFModModule& g_rAudioModule = zGetFModModule();

// Announced like the glue's lists, after them: the engine's start-up builds them with the rest and
// then finds them by class id.
#define Z_PROGRAM_STAND_IN_CLASSES(ROW, LATER) ROW(zCProgramGame) ROW(zCProgramRootGs)
constexpr zSMetaTypeAnnouncement kProgramStandInClasses[] = Z_META_ANNOUNCEMENTS(Z_PROGRAM_STAND_IN_CLASSES);

// The text line over the scene, in the 2D module's default font.
constexpr zCStringView kCaption = "VOID HAUL"_zl;

}  // namespace

zCGameScene* zVhGetStandInScene(zIGame& game) {
  auto* standIn = dynamic_cast<zCProgramGame*>(&game);
  return standIn ? &standIn->m_oScene : nullptr;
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

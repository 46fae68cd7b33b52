// Program entry of Void Haul: the crash handler and the catch-all of the program entry, then the
// game entry with the window engine and the application context. The engine's own start-up (its
// init-term) makes the game and its root state by class id, opens the main window titled with the
// application's name, and the application handler runs the engine's frames until the window closes.
//
// The game's own classes come with the game flow; until then the program registers two small
// classes under the game's and the root state's class ids, so that the engine's real path runs.

#include "engine/app/zAppContext.h"
#include "engine/app/zAppMain.h"
#include "engine/app/zGame.h"
#include "engine/app/zGameState.h"
#include "engine/app/zInitTermTable.h"
#include "engine/app/zProgramEntry.h"
#include "engine/app/zStaticUnits.h"
#include "engine/app/zStoreLayer.h"
#include "engine/audio/zFModModule.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glengine/zRendererUnit.h"
#include "engine/golibrary/zGoLibraryUnit.h"
#include "engine/render/glengine/zCgRenderModule.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/ui/zUIUnit.h"


// Stands in for the game until the game flow exists: a windowed main window, nothing else.
class zCProgramGame : public zIGame {
  Z_REFLECT_OBJECT(zCProgramGame, zIGame, zVH_GAME_CLASS_ID, concrete)

 public:
  void SetUp(zIGameState* pRootState) override {
    zIGame::SetUp(pRootState);
    if (zIEngine* pEngine = zGetEngine()) {
      pEngine->m_oMainWindowRequest.m_iWidth = 1280;
      pEngine->m_oMainWindowRequest.m_iHeight = 720;
    }
  }
  // Until the game shows a scene, its "scene" layer clears to the empty space colour.
  void CreateRenderPipeline(zCGfxView* pView) override {
    zIGame::CreateRenderPipeline(pView);
    if (!pView) return;
    if (auto* pLayer = dynamic_cast<zCViewRenderLayer*>(zFindRenderLayer(*pView->m_pLayers, "scene"_zl))) {
      pLayer->m_bUseOwnClearColor = 1;
      pLayer->m_cClearColor = zCColor(0.02f, 0.03f, 0.08f, 1.0f);
    }
  }
};

// Stands in for the game's root state: it stays on the stack and lets the program close.
class zCProgramRootGs : public zIGameState {
  Z_REFLECT_OBJECT(zCProgramRootGs, zIGameState, zVH_ROOT_STATE_CLASS_ID, concrete)
};

namespace {

// The program's render module, started with the main window.
zCCgRenderModule g_oRenderModule;

// The program's static units, in the order their registrations must come: the engine's lowest library
// first, the game's last.
constexpr zSStaticUnit kStaticUnits[] = {
    zEngineInitTermsUnit,
    zStoreLayerUnit,
    zRendererUnit,
    zUIUnit,
    zGoLibraryUnit,
};

// The audio module is a static object of the audio library; naming it here links it into the
// program, whose every build must have one.
[[maybe_unused]] zCFModModule& g_rAudioModule = zGetFModModule();

// Announced like the glue's lists, after them: the engine's start-up builds them with the rest and
// then finds them by class id.
const zSMetaTypeAnnouncement kProgramStandInClasses[] = {Z_META_ANNOUNCE(zCProgramGame), Z_META_ANNOUNCE(zCProgramRootGs)};

int GameEntry(int iArgCount, zCharA** apszArguments) {
  zAnnounceMetaTypes(kProgramStandInClasses);
  return zTGameEntry<zGlEngine>(iArgCount, apszArguments, &zAppMain);
}

}  // namespace

int main(int argc, char** argv) {
  zConstructStaticUnits(kStaticUnits);
  return zMainGuarded(argc, argv, &GameEntry);
}

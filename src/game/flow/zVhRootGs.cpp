/*
 * Drives the game from start-up to exit as the bottom state of the stack. OnActivate prepares
 * folders, store, language and HUD, then the phases run in order: the optional logo, the library
 * load behind the loading screen, and the main menu over the running scene. OnChildPopped moves on
 * when a child state closes, reading from the current phase which child it was. The scene in
 * m_oScene is shared with the states above, which reach it through zGetRootGameScene. Leaving the
 * last phase stops the scene before its library level is unloaded.
 */
#include "game/flow/zVhRootGs.h"

#include "common/core/zLog.h"
#include "common/files/zFiles.h"
#include "common/reflection/zMetaClass.h"
#include "engine/app/zEngine.h"
#include "engine/app/zLanguage.h"
#include "engine/app/zStoreLayer.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameLevelManager.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glengine/zGlWindow.h"
#include "engine/render/zRenderTarget.h"
#include "engine/ui/zUIManager.h"
#include "game/records/zSaveFolder.h"
#include "game/flow/zVhGame.h"
#include "game/flow/zVhLogoGs.h"
#include "game/flow/zVhMainMenuGs.h"

#include <iterator>

namespace {

// Indexed by text language.
constexpr zCStringView kLanguageNames[] = {"english"_zl, "french"_zl,  "german"_zl,
                                           "spanish"_zl, "italian"_zl, "portuguese"_zl};

}  // namespace

zCString zVhStartLanguageName() {
  const zCStoreLayer* pStore = zCStoreLayer::Get();
  if (pStore && pStore->IsUp()) return pStore->GetLanguage();
  return zCString(kLanguageNames[0]);
}

bool zVhApplyLanguageName(const zCStringView& name) {
  // The position in the table is the language number handed to zSetCurrentLanguage, so reordering
  // the names would select other languages.
  for (zUInt32 u = 0; u < std::size(kLanguageNames); ++u) {
    if (name == kLanguageNames[u]) {
      zSetCurrentLanguage(u);
      return true;
    }
  }
  return false;
}

namespace {

// The main window's desktop, where the HUD's layers go; null without a window.
zCUIWindow* MainDesktop() {
  // The cast fails for an engine that is not the window engine, and then there is no desktop to
  // answer.
  auto* pEngine = dynamic_cast<zGlEngine*>(zGetEngine());
  zCGlWindow* pWindow = pEngine ? pEngine->GetMainGlWindow() : nullptr;
  return pWindow ? static_cast<zCUIDesktop*>(pWindow->GetUiRootWindow()) : nullptr;
}

zCGlWindow* MainWindow() {
  auto* pEngine = dynamic_cast<zGlEngine*>(zGetEngine());
  return pEngine ? pEngine->GetMainGlWindow() : nullptr;
}

// A save killed between its write and its rename leaves its temporary file, which nothing else
// would ever remove.
void PrepareSaveFolder(void (*pfnFolder)(zCString&), zSz shownName) {
  zCString folder;
  pfnFolder(folder);
  // Without the folder there are no leftovers to clear, so a failure ends here with one log line
  // and the start-up goes on.
  if (!zCreateDirectoryPath(folder, false)) {
    zLogF(zSLogLevel::Error, "the folder %s cannot be made; nothing can be saved there", shownName);
    return;
  }
  zRemoveStaleTempFiles(folder);
}

}  // namespace

void zCVhRootGs::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Vh Root Gs"_zl); }

zCVhRootGs::zCVhRootGs() {
  m_oLoadingScreen.SetLoadCallback(zSTCallback<void(const zSTimePair*)>::Bind<&zCVhRootGs::LoadLibraryLevel>(this));
  // The far plane stays the camera's own (5000): the run camera looks down from up to its zoom-out
  // height, 200 above the track, and a nearer far plane cut the ship and everything of the run from
  // the picture as soon as the play raised the view past it.
  m_oScene.m_pCameraContext->m_oCamera.m_fNear = 0.1f;
}

zCVhRootGs::~zCVhRootGs() {
  // The scene may still play if the state is freed without having left its last phase.
  if (m_oScene.IsPlaying()) m_oScene.Stop();
}

void zCVhRootGs::OnActivate(const zSTimePair* pTime) {
  zIGameState::OnActivate(pTime);
  PrepareSaveFolder(&zGetSaveFolder, "Save");
  PrepareSaveFolder(&zGetPlayerSaveFolder, "Save/Player");
  // Asks for the statistics only when logged on and none are known yet.
  if (zCStoreLayer* pStore = zCStoreLayer::Get(); pStore && pStore->Start()) pStore->RequestStats();
  // Comes after the store's start, because the start language is the store's once its layer is up.
  zVhApplyLanguageName(zVhStartLanguageName());
  auto* pGame = dynamic_cast<zCVhGame*>(m_pGame);
  if (pGame) pGame->ApplyLocalSettings(pGame->m_oLocalSettings);
  m_oScene.m_pGame = m_pGame;
  if (m_pGame) m_pGame->SetScene(zGetMainGfxView(), &m_oScene.m_oSceneGraph);
  zCVhGameUiManager& hud = m_oScene.GetRunManager().m_oHudManager;
  // A window given in m_pUiRoot takes precedence over the main window's desktop; with neither, the
  // HUD gets no layers.
  if (zCUIWindow* pRoot = m_pUiRoot ? m_pUiRoot : MainDesktop()) hud.CreateLayers(pRoot);
  // The cursor belongs to the real window, so it is left out when the layers go into a caller's
  // own window.
  if (zCGlWindow* pWindow = MainWindow(); pWindow && !m_pUiRoot) hud.InstallCursor(*pWindow);
  // The reference only names the level here; LoadLibraryLevel loads through it and
  // UnloadLibraryLevel must use the same one.
  m_rLibraryLevel.Set("Zt"_zl, "Library.level.zt"_zl);
  if (m_bShowLogos)
    EnterFirstPhase(&zCVhRootGs::PushLogoGs, pTime);
  else
    EnterFirstPhase(&zCVhRootGs::LoadMenuLevels, pTime);
}

void zCVhRootGs::OnDeactivate(const zSTimePair* pTime) {
  zIGameState::OnDeactivate(pTime);
  // The phase is left while the HUD's layers still stand. After the main menu, this is what stops
  // the scene and unloads the library.
  LeavePhase(pTime);
  m_oLoadingScreen.Hide();
  zCVhGameUiManager& hud = m_oScene.GetRunManager().m_oHudManager;
  hud.RemoveCursor();
  hud.DestroyLayers();
  if (zCStoreLayer* pStore = zCStoreLayer::Get()) pStore->Shutdown();
}

void zCVhRootGs::OnChildPopped(const zSTimePair* pTime) {
  // The main menu is the child pushed by ReturnToMainMenu, so its end is the game's end. After the
  // logo the start-up goes on with the load.
  if (IsPhase(&zCVhRootGs::ReturnToMainMenu))
    m_bDone = 1;
  else if (IsPhase(&zCVhRootGs::PushLogoGs))
    SetPhase(&zCVhRootGs::LoadMenuLevels, pTime);
}

void zCVhRootGs::Update(const zSTimePair* pTime) {
  UpdatePhase(pTime);
  if (zCStoreLayer* pStore = zCStoreLayer::Get()) pStore->RunCallbacks();
}

void zCVhRootGs::PushLogoGs(zUInt32 uEvent, const zSTimePair* pTime) {
  // Once pushed, the logo is the front state, and the IsFront test keeps later updates from
  // pushing another.
  if (uEvent == kGamePhaseUpdate && IsFront()) PushState(pTime, static_cast<zIGameState*>(zNewInstance(*zCVhLogoGs::GetStaticMetaClass())));
}

void zCVhRootGs::LoadMenuLevels(zUInt32 uEvent, const zSTimePair* pTime) {
  if (uEvent == kGamePhaseEnter) {
    m_oLoadingScreen.Show(m_oScene.GetRunManager().m_oHudManager, 0.25f, true);
  } else if (uEvent == kGamePhaseUpdate) {
    // The loading screen runs LoadLibraryLevel through the callback bound in the constructor; its
    // Update answers true when the next phase may start.
    if (m_oLoadingScreen.Update(pTime)) SetPhase(&zCVhRootGs::ReturnToMainMenu, pTime);
  }
}

void zCVhRootGs::LoadLibraryLevel(const zSTimePair*) {
  zCStreamedLevel* pRecord = m_oScene.m_oLevelManager.LoadMaster(m_rLibraryLevel, true);
  // The pointer goes into the level manager's record, so it is good only until UnloadMaster. A
  // failed load leaves it null, and the menu is still pushed.
  m_pLibraryLevel = pRecord ? &pRecord->m_oLevel : nullptr;
}

void zCVhRootGs::ReturnToMainMenu(zUInt32 uEvent, const zSTimePair* pTime) {
  if (uEvent == kGamePhaseEnter) {
    m_oScene.Start();
    m_oScene.GatherLibraryObjects();
    // The library's objects are design data: they stay in the scene, never shown.
    if (m_pLibraryLevel) {
      for (zCGameObject* pObject : m_pLibraryLevel->m_vpGos) {
        pObject->SetVisible(false);
        pObject->SetVisibleOnStart(false);
      }
    }
    // The game gets the scene's camera before the menu is pushed, so the first picture does not
    // use a stale one.
    FollowSceneCamera();
    PushState(pTime, static_cast<zIGameState*>(zNewInstance(*zCVhMainMenuGs::GetStaticMetaClass())));
  } else if (uEvent == kGamePhaseUpdate) {
    // Only the step is scaled by the scene's time factor, the absolute time is passed on as it is:
    // a step of 0.02 at factor 0.5 becomes 0.01.
    const zSTimePair time{pTime ? pTime->m_fDt * m_oScene.m_fTimeFactor : 0.0f, pTime ? pTime->m_fTime : 0.0f};
    m_oScene.Update(&time);
    FollowSceneCamera();
  } else {
    // Stop, then unload, then detach from the view: the level's objects must not be updated while
    // they go.
    m_oScene.Stop();
    UnloadLibraryLevel();
    if (m_pGame) m_pGame->SetScene(zGetMainGfxView(), nullptr);
  }
}

void zCVhRootGs::UnloadLibraryLevel() {
  m_oScene.m_oLevelManager.UnloadMaster(m_rLibraryLevel, false);
  m_pLibraryLevel = nullptr;
}

void zCVhRootGs::FollowSceneCamera() {
  // The camera is copied, so this has to be repeated after each scene update for the picture to
  // follow.
  if (m_pGame) m_pGame->m_oCamera = m_oScene.m_pCameraContext->m_oCamera;
}

zCVhGameScene* zGetRootGameScene(const zIGameState& state) {
  // The search starts with the state itself and climbs through the parents, so the root may pass
  // itself. The state comes in const, while the scene is handed out for changing.
  for (const zIGameState* p = &state; p; p = p->m_pParent) {
    if (auto* pRoot = dynamic_cast<const zCVhRootGs*>(p)) return const_cast<zCVhGameScene*>(&pRoot->m_oScene);
  }
  return nullptr;
}

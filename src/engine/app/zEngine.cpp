/*
 * Carries the engine from start-up to shut-down on the application context. zEngineMainInitTerm
 * runs Init, which sets the data root, then makes the game and root state, and Start brings up
 * modules, renderer, archives and windows in that order. Shut-down sets the quit flag, stops the
 * games, releases resources while the managers can still purge them, and deletes the game last.
 * The settings path and handle live in a function-local static, and the loading display in a
 * file-level global, both outside the engine object.
 */
#include "engine/app/zEngine.h"

#include "common/core/zLog.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/files/zFolderWatch.h"
#include "common/files/zResource.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/core/zCommandLine.h"
#include "common/core/zCurrentContext.h"
#include "common/core/zLoadingProgress.h"
#include "engine/app/zAppContext.h"
#include "common/core/zEngineModule.h"
#include "engine/app/zGame.h"
#include "engine/app/zPlatformInfo.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>

namespace {

zIEngine* g_pEngine = nullptr;

// The settings file and its handle (see GetSettingsIni).
struct zSSettingsFileState {
  zCString m_sPath;
  zCString m_sHandle;
};
zSSettingsFileState& SettingsFile() {
  static zSSettingsFileState s_State;
  return s_State;
}

// The loading display's state.
struct zSLoadingDisplay {
  bool m_bActive = false;
  zUInt32 m_uCounter = 0;
};
zSLoadingDisplay g_Loading;

// Leaves pIndex untouched when the window is not found, and accepts null when the caller needs no
// position.
bool Contains(const zCTArray<zIEngineWindow*>& windows, const zIEngineWindow* pWindow, zUInt* pIndex = nullptr) {
  for (zUInt i = 0; i < windows.GetCount(); ++i) {
    if (windows[i] == pWindow) {
      if (pIndex) *pIndex = i;
      return true;
    }
  }
  return false;
}

void CloseAllButMain(zIEngine& engine) {
  // CloseWindow removes entries from m_apWindows, so the walk goes over a copy.
  const zCTArray<zIEngineWindow*> copy = engine.m_apWindows;
  for (zIEngineWindow* pWindow : copy)
    if (pWindow != engine.m_pMainWindow) engine.CloseWindow(pWindow);
}

}  // namespace

zIEngine* zGetEngine() { return g_pEngine; }

zIEngine::zIEngine() {
  g_pEngine = this;
  std::srand(unsigned(std::time(nullptr)));
}

zIEngine::~zIEngine() {
  // The static state outlives the engine; clearing it makes a later engine build the path again
  // from its own data root.
  zSSettingsFileState& settings = SettingsFile();
  settings.m_sPath.Clear();
  settings.m_sHandle.Clear();
  // Leaves the pointer alone if another engine has taken it over since.
  if (g_pEngine == this) g_pEngine = nullptr;
  // The feed leaves the report list in zIInfoFeed's destructor.
}

// ---------------------------------------------------------------------------------------------------
// Start-up

void zIEngine::Init(const zCStringView& resourceFolderName) {
  // A negative index means not registered yet, so a second Init does not list the feed twice.
  if (zFindInfoFeed(this) < 0) zRegisterInfoFeed(this);
  zLoadingProgressCallback = &zShowLoadingProgress;
  zShowLoadingProgress(zPROGRESS_START, 0.0f);
  // Must come before Start, which arms the folder watch on the data root and builds the settings
  // path from it.
  zSetDataRoot(zResolveDataRoot(resourceFolderName));
}

// Needs Init to have run and the game to be in m_apGames already. Each stage uses what the earlier
// ones set up, so the order of the blocks matters.
void zIEngine::Start() {
  m_pDataRootWatch = new zCFolderWatch();
  zBindStaticResourceClasses();
  m_pDataRootWatch->Arm(zGetDataRoot());

  // Managers and modules come from process-wide lists and are copied into arrays. The arrays allow
  // the reverse walks at shut-down, which follow the opposite of start order.
  const zCTIntrusiveList<zIResourceManager>& managers = zGetResourceManagers();
  for (zIResourceManager* pManager = managers.Begin(); !managers.AtEnd(pManager); pManager = pManager->m_pNext)
    m_apResourceManagers.Append(pManager);
  for (zIEngineModule* pModule = zGetFirstEngineModule(); pModule; pModule = pModule->m_pNextModule)
    m_apModules.Append(pModule);
  // zGetResourceLoader finds a class's manager through this attribute.
  for (zIResourceManager* pManager : m_apResourceManagers) zAddResourceManagerAttribute(*pManager);

  // Overrides are parsed before the first module starts and is told of its settings.
  if (const zCCommandLine* pCommandLine = zCurrentCommandLine.Get())
    zParseOverrideOptions(zInt(pCommandLine->GetCount()), pCommandLine->m_apszArguments);

  for (zIEngineModule* pModule : m_apModules) {
    // Modules receive a pointer to the shared handle, so they see it change in place when the file
    // is reloaded. They are subscribed as readers before any of them starts.
    pModule->m_pSettingsFile = GetSettingsIni();
    AddSettingsReader(pModule, &zIEngineModule::SettingsCallback);
  }
  for (zIEngineModule* pModule : m_apModules) {
    // Render modules are passed over here; the virtual StartRenderer follows once the others are
    // up.
    if (pModule->IsRenderModule()) continue;
    pModule->Start();
    pModule->OnSettingsChanged();
  }
  StartRenderer();

  // The archives are scanned before the desktop and main window are made.
  zSetArchiveScanFlag(true);
  zScanArchiveFolders(zCStringView());

  if (m_pfnMakeUIDesktop) m_pUIDesktop = m_pfnMakeUIDesktop(*this);
  CreateMainWindow();
  // PostCreate waits until CreateMainWindow has run, although the desktop itself is made before
  // it.
  if (m_pUIDesktop) m_pUIDesktop->PostCreate();

  OnStarted();
  zLoadingProgressCallback(zPROGRESS_END, -zNO_PROGRESS_VALUE);
}

void zIEngine::Stop() {
  CloseAllButMain(*this);
  for (zIGame* pGame : m_apGames) {
    // Only active games are deactivated and emptied, each with its own time pair. The main window
    // stays open for Shutdown to close.
    if (!pGame->IsActive()) continue;
    pGame->Deactivate(&pGame->m_oTime);
    pGame->PopAllStates(&pGame->m_oTime);
  }
}

// ---------------------------------------------------------------------------------------------------
// Shut-down

void zIEngine::Shutdown() {
  zReleaseStaticResourceRefs();
  StopRenderer();
  // Modules drop their resources in reverse order, but are not stopped until the purge below is
  // over.
  for (zUInt i = m_apModules.GetCount(); i-- > 0;) m_apModules[i]->ReleaseResources();
  // The layers' targets and materials would otherwise keep their resources from the purge.
  if (zCGfxView* pView = zGetMainGfxView()) zReleaseRenderLayerResources(*pView->m_pLayers);

  CloseAllButMain(*this);
  // The main window gives up its UI root and render target before the purge, yet the window itself
  // is closed only after OnShutdown.
  if (m_pMainWindow) m_pMainWindow->ReleaseUiRootAndRenderTarget();

  if (m_pUIDesktop) m_pUIDesktop->Shutdown();
  // Unused resources go in dependency order first, which leaves less for the forced destruction
  // that follows.
  PurgeResources(true);
  // What is still held goes too: named resources first, then dynamic ones, whatever their counts.
  for (zIResourceManager* pManager : m_apResourceManagers) pManager->DestroyAll();
  OnShutdown();

  if (m_pMainWindow) {
    zIEngineWindow* pMain = m_pMainWindow;
    // Cleared before the close, so code running during the destruction no longer finds a main
    // window through the engine.
    m_pMainWindow = nullptr;
    CloseWindow(pMain);
  }
  delete m_pUIDesktop;
  m_pUIDesktop = nullptr;

  for (zUInt i = m_apModules.GetCount(); i-- > 0;) m_apModules[i]->Stop();
  // The archives, the default archive's streams and the data root.
  zDestroyAllArchives();
  while (!m_apModules.IsEmpty()) m_apModules.RemoveLast();

  // The watch is null if start-up failed, because then Start never ran but Shutdown still does.
  if (m_pDataRootWatch) {
    m_pDataRootWatch->Close();
    delete m_pDataRootWatch;
    m_pDataRootWatch = nullptr;
  }
}

// ---------------------------------------------------------------------------------------------------
// Windows

void zIEngine::CloseWindow(zIEngineWindow* pWindow) {
  zUInt uIndex = 0;
  if (!pWindow || !Contains(m_apWindows, pWindow, &uIndex)) return;
  if (m_bDispatching) {
    // A second request for the same window during one dispatch is dropped, so it is queued once.
    if (!Contains(m_apDeferredCloses, pWindow)) m_apDeferredCloses.Append(pWindow);
    return;
  }
  DestroyWindow(pWindow);
  // The index was found before DestroyWindow ran, so an override of DestroyWindow must not change
  // m_apWindows itself.
  m_apWindows.RemoveAt(uIndex);
}

void zIEngine::DestroyDeferredWindows() {
  for (zIEngineWindow* pWindow : m_apDeferredCloses) {
    zUInt uIndex = 0;
    // The window may have left the list since its close was requested; looking it up again avoids
    // destroying it twice.
    if (!Contains(m_apWindows, pWindow, &uIndex)) continue;
    DestroyWindow(pWindow);
    m_apWindows.RemoveAt(uIndex);
  }
  m_apDeferredCloses.Free();
}

// ---------------------------------------------------------------------------------------------------
// Settings file

const zCString* zIEngine::GetSettingsIni() { return GetSettingsIniAt(zGetTime(nullptr)); }

// The handle doubles as the state: empty means no file is in use, otherwise it equals the path.
// Finding the file for the first time fills the handle without calling the readers; they run when
// a change is reported while a handle is held and the file is still there. The returned pointer
// refers to static storage, so it stays the same from call to call.
const zCString* zIEngine::GetSettingsIniAt(zTimeT now) {
  zSSettingsFileState& settings = SettingsFile();
  if (settings.m_sPath.IsEmpty()) {
    settings.m_sPath.AssignConcat(zGetDataRoot(), "EngineSettings.ini"_zl);
    zSetWatchedSettingsFile(settings.m_sPath);
  }
  bool bReload = false;
  // The change test stands first, so it is made on every call, even while the handle is empty.
  if (zSettingsFileChangedAt(now) && !settings.m_sHandle.IsEmpty()) {
    settings.m_sHandle.Clear();
    bReload = true;
  }
  if (settings.m_sHandle.IsEmpty() && zIsFile(settings.m_sPath)) {
    settings.m_sHandle = settings.m_sPath;
    if (bReload) {
      // A reader may add readers: the count is read on every step.
      for (zUInt i = 0; i < m_aSettingsReaders.GetCount(); ++i) {
        // Copied out of the array, because a callback that adds a reader may move the array's
        // storage.
        const zSSettingsReader reader = m_aSettingsReaders[i];
        reader.m_pfnCallback(reader.m_pObject, &settings.m_sHandle);
      }
    }
  }
  return &settings.m_sHandle;
}

void zIEngine::AddSettingsReader(void* pObject, void (*pfnCallback)(void*, const zCString*)) {
  m_aSettingsReaders.Append(zSSettingsReader{pObject, pfnCallback});
}

void zIEngine::RemoveSettingsReader(void* pObject, void (*pfnCallback)(void*, const zCString*)) {
  // Matches on both object and callback, so one object can hold several subscriptions. Without a
  // match nothing happens.
  for (zUInt i = 0; i < m_aSettingsReaders.GetCount(); ++i) {
    if (m_aSettingsReaders[i].m_pObject == pObject && m_aSettingsReaders[i].m_pfnCallback == pfnCallback) {
      m_aSettingsReaders.RemoveAt(i);
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Resources

void zIEngine::PollResourceChanges() {
  // There is no watch before Start or after Shutdown, and then the poll does nothing.
  if (m_pDataRootWatch && m_pDataRootWatch->Poll()) zScanArchiveFolders(zCStringView());
}

zUInt32 zIEngine::PurgeResources(bool bNamedToo) {
  zUInt32 uTotal = 0;
  // Freeing one resource can release the last hold on another, even in a manager already visited,
  // so passes repeat. Passes that purge 5, 2 and 0 resources answer 7.
  for (;;) {
    zUInt32 uPass = 0;
    for (zIResourceManager* pManager : m_apResourceManagers) uPass += pManager->PurgeUnusedAll(bNamedToo);
    if (uPass == 0) return uTotal;
    uTotal += uPass;
  }
}

// ---------------------------------------------------------------------------------------------------
// Report

zCString zIEngine::GetName() const { return zCString("zIEngine"_zl); }

void zIEngine::ReportInfo(zIInfoFeedWriter& writer) {
  zCString value;
  if (const zCMetaClass* pMeta = GetMetaClass()) {
    // The label falls back to the name when empty. Label "Foo", name "zCFoo" and id 12 give "Foo
    // (zCFoo) 12".
    value = pMeta->GetLabel().IsEmpty() ? pMeta->GetName() : pMeta->GetLabel();
    value.Append(" ("_zl);
    value.Append(pMeta->GetName());
    value.AppendFormat(") %u", unsigned(pMeta->GetId()));
  }
  writer.WriteLine("Engine class"_zl, value);
  zCString os;
  zAppendOsName(os);
  writer.WriteLine("Operating system"_zl, os);
}

// ---------------------------------------------------------------------------------------------------
// Loading display

void zShowLoadingProgress(zUInt32 uPhase, zFloat fValue) {
  (void)fValue;
  zIEngine* pEngine = zGetEngine();
  // The first call comes from Init, before a main window exists; the phase state is still updated
  // then and only the title is skipped.
  zIEngineWindow* pMain = pEngine ? pEngine->m_pMainWindow : nullptr;
  if (pMain) pMain->RefreshLoadingDisplay();

  zUInt32 uDots = 0;
  if (uPhase == zPROGRESS_START) {
    g_Loading.m_bActive = true;
    g_Loading.m_uCounter = 0;
  } else if (uPhase == zPROGRESS_STEP) {
    // The counter runs through 1 to 7 and back to 0, and the dots lag one behind: eight steps from
    // the start show 0, 1, 2, 3, 4, 5, 6 and 0 dots. Steps outside an active display do not move
    // it.
    if (g_Loading.m_bActive) g_Loading.m_uCounter = (g_Loading.m_uCounter + 1) % 8;
    uDots = g_Loading.m_uCounter > 1 ? g_Loading.m_uCounter - 1 : 0;
  } else {
    g_Loading.m_bActive = false;
  }
  if (!pMain) return;
  zCString title = pMain->GetTitle();
  // Old dots are stripped before new ones are added, so they do not pile up. Dots that belong to
  // the title itself are lost too.
  zUInt32 uLength = title.GetLength();
  while (uLength > 0 && title[uLength - 1] == '.') --uLength;
  title.SetLength(uLength);
  for (zUInt32 i = 0; i < uDots; ++i) title.AppendChar('.');
  pMain->SetTitle(title);
}

// ---------------------------------------------------------------------------------------------------
// Application start-up and shut-down

namespace {

// Allocates and constructs an object through the class of the id; null (with a message) when the
// registry does not know the id or the class cannot be made.
void* MakeByClassId(zUInt32 uClassId, const zCharA* pszWhat) {
  const zCMetaClass* pMeta = zCMetaClassLister::Get().FindById(uClassId);
  void* pObject = pMeta ? zNewInstance(*pMeta) : nullptr;
  if (!pObject)
    zLogLine("engine start-up: the %s class 0x%x is unknown or cannot be made; the program stops",
             pszWhat, unsigned(uClassId));
  return pObject;
}

// On failure it returns before engine.Start, with the context's game and root state left null and
// m_bStartFailed set.
void StartApplication(zSAppContext& context) {
  zIEngine& engine = *context.m_pEngine;
  engine.Init(context.m_sResourceFolderName);

  const zCMetaClass* pGameMeta = zCMetaClassLister::Get().FindById(context.m_uGameClassId);
  const zCMetaClass* pStateMeta = zCMetaClassLister::Get().FindById(context.m_uRootStateClassId);
  zIGame* pGame = nullptr;
  zIGameState* pRoot = nullptr;
  // Both classes must be a game and a game state before anything is made.
  if (pGameMeta && pStateMeta && pGameMeta->IsKindOf(zIGame::GetStaticMetaClass()) &&
      pStateMeta->IsKindOf(zIGameState::GetStaticMetaClass())) {
    // MakeByClassId answers an untyped pointer and these casts check nothing; the IsKindOf tests
    // above are what they rely on.
    pGame = static_cast<zIGame*>(MakeByClassId(context.m_uGameClassId, "game"));
    pRoot = static_cast<zIGameState*>(MakeByClassId(context.m_uRootStateClassId, "root state"));
  } else {
    zLogLine("engine start-up: the game class 0x%x or the root state class 0x%x is not registered as one; "
             "the program stops", unsigned(context.m_uGameClassId), unsigned(context.m_uRootStateClassId));
  }
  if (!pGame || !pRoot) {
    // One of the two may have been made; it is deleted through its own class, matching how it was
    // created.
    if (pGame) zDeleteInstance(*pGame->GetMetaClass(), pGame);
    if (pRoot) zDeleteInstance(*pRoot->GetMetaClass(), pRoot);
    context.m_bStartFailed = true;
    return;
  }
  context.m_pGame = pGame;
  context.m_pRootState = pRoot;

  // The game is listed, current and set up with its root state before the engine starts, and is
  // attached to the engine only afterwards.
  engine.m_apGames.Append(pGame);
  engine.m_pCurrentGame = pGame;
  pGame->SetUp(pRoot);
  engine.Start();
  pGame->AttachEngine();
  // Comes after Start, which makes the main window and ends the loading display; the name then
  // replaces whatever title was there.
  if (engine.m_pMainWindow) engine.m_pMainWindow->SetTitle(context.m_sAppName);
}

void ShutDownApplication(zSAppContext& context) {
  zIEngine& engine = *context.m_pEngine;
  // Set first, so that code running during the shut-down sees IsQuitting as true.
  engine.m_bQuit = 1;
  engine.Stop();
  engine.Shutdown();

  // The game outlives Stop, which still empties its state stack, and Shutdown. It leaves the
  // engine's pointers before it is deleted, and is null here after a failed start.
  if (zIGame* pGame = context.m_pGame) {
    if (engine.m_pCurrentGame == pGame) engine.m_pCurrentGame = nullptr;
    zUInt uIndex = 0;
    if (engine.m_apGames.Find(pGame, &uIndex)) engine.m_apGames.RemoveAt(uIndex);
    zDeleteInstance(*pGame->GetMetaClass(), pGame);
    context.m_pGame = nullptr;
  }
}

}  // namespace

void zEngineMainInitTerm(bool bStart) {
  zSAppContext* pContext = zCurrentContext.Get();
  // Without a context or an engine both directions do nothing, so a process that never built a
  // context passes through unharmed.
  if (!pContext || !pContext->m_pEngine) return;
  if (bStart)
    StartApplication(*pContext);
  else
    ShutDownApplication(*pContext);
}

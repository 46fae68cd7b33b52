/*
 * Runs the engine's GL windows and the frame that draws them. Window messages arrive in
 * zGlEngineWndProc, which hands them to the window, its listeners or the input module; a close
 * request that nobody refuses sets the quit flag or closes a secondary window. CreateMainWindow
 * opens the first window before it starts the render modules, because they work on its context and
 * view. From then on Frame pumps messages, updates the engine and draws window after window,
 * giving the GL context back to the main window in between. The main view belongs to the main
 * window, so pointers to it are dropped before that window goes.
 */
#include "engine/glengine/zGlEngine.h"

#include "common/core/zLog.h"
#include "common/files/zArchive.h"
#include "common/files/zMiniIni.h"
#include "engine/app/zAppContext.h"
#include "common/core/zEngineModule.h"
#include "engine/app/zGame.h"
#include "engine/app/zGameState.h"
#include "engine/input/zInputModule.h"
#include "engine/glrender/zCgRenderModule.h"
#include "engine/glrender/zGlDebugDrawer.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/glrender/zGlCaps.h"
#include "engine/render/zImage.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zRenderSettings.h"

// GLEW before the image library's header, which includes the system GL header when its GL calls are
// on.
#include <GL/glew.h>
#include <IL/ilut.h>

#include "engine/render/zShaderParam.h"

#include <cstdio>

namespace {

// One pointer for the whole process, not one per engine. With null installed, zRenderGlWindow
// skips the layers but still draws the UI.
zFnRenderViewLayers g_pfnRenderViewLayers = &zRenderGameViewLayers;

// The caption of every window: the application's name, "ZEngine" without one.
zCStringView AppName() {
  // The view returned refers to the context's own string, so it is meant for immediate use;
  // zCGlWindow::Create copies the text into its window description.
  const zSAppContext* pContext = zGetAppContext();
  if (pContext && !pContext->m_sAppName.IsEmpty()) return pContext->m_sAppName;
  return "ZEngine"_zl;
}

// The input module's activity query: the engine's windows have the focus.
bool EngineHasFocus(void* pEngine) { return static_cast<zGlEngine*>(pEngine)->HasFocus(); }

// The shader sources are read through the archive "shaders" of the data root; an archive that waits
// for its first search is listed now. Without one the program runs on (its shaders fall back).
void LoadShaderArchive() {
  zCArchive* pArchive = zFindArchive("shaders"_zl, true);
  if (!pArchive) {
    zLogLine("window engine: the data root \"%s\" has no archive \"shaders\"; shaders will not load",
             zGetDataRoot().GetText());
    return;
  }
  // An archive that is not loaded on demand, or that has its list already, is left as it is.
  if (pArchive->IsLoadOnDemand() && !pArchive->IsListed()) pArchive->ListOnDemand();
}

// For messages that bring no pointer position: the platform window is asked, so the stored
// position does not stay at a value from before a resize or a focus change.
void StoreCursor(zCGlWindow& window) {
  window.GetHandle().GetCursorPosition(window.m_iCursorX, window.m_iCursorY);
}

// A close request: the listeners first, then (main window) every game's top state; a refusal
// leaves the window as it was, still receiving its messages.
void HandleClose(zCGlWindow& window) {
  if (window.CallCloseListeners()) return;
  zIEngine* pEngine = window.GetEngine();
  if (!pEngine) return;
  if (pEngine->m_pMainWindow == &window) {
    // One refusal is enough. If the first of two games agrees and the second refuses, the return
    // comes before m_bQuit is set and nothing has changed. A game without a top state counts as
    // agreeing.
    for (zIGame* pGame : pEngine->m_apGames) {
      zIGameState* pTop = pGame->GetTopState();
      if (pTop && !pTop->CanQuit()) return;
    }
    // The main window is not destroyed here. Frame tests the flag right after pumping the messages
    // and returns false, and Flush and SwapBuffers do nothing from now on.
    pEngine->m_bQuit = 1;
    return;
  }
  pEngine->CloseWindow(&window);
}

}  // namespace

// pUserData is the window object that Open registered; a message without one is dropped. The input
// module may be absent: typed text, double clicks and wheel steps are then lost, while window
// state and listeners work as before.
void zGlEngineWndProc(zwin::Window& platformWindow, const zwin::Message& message, void* pUserData) {
  (void)platformWindow;
  auto* pWindow = static_cast<zCGlWindow*>(pUserData);
  if (!pWindow) return;
  zCInputModule* pInput = zGetInputModule();
  switch (message.kind) {
    case zwin::MessageKind::Size:
      // A width of 0 is stopped here and a height of 0 in Resize, so the view keeps its last
      // usable size. The pointer is read again in either case.
      if (message.width != 0) pWindow->Resize(message.width, message.height);
      StoreCursor(*pWindow);
      break;
    case zwin::MessageKind::Activate: pWindow->CallActivationListeners(message.value != 0); break;
    case zwin::MessageKind::SetFocus:
    case zwin::MessageKind::NcMouseMove: StoreCursor(*pWindow); break;
    case zwin::MessageKind::MouseMove:
      pWindow->m_iCursorX = message.x;
      pWindow->m_iCursorY = message.y;
      break;
    case zwin::MessageKind::Close: HandleClose(*pWindow); break;  // the window may be gone after this
    case zwin::MessageKind::Char:
      if (pInput) pInput->m_sTypedText.AppendChar(zCharA(message.value));
      break;
    case zwin::MessageKind::LButtonDblClk:
      // Double clicks are queued by button number, 0 for left and 1 for right, so several of them
      // are kept in their order.
      if (pInput) pInput->m_aDoubleClicks.Append(0u);
      break;
    case zwin::MessageKind::RButtonDblClk:
      if (pInput) pInput->m_aDoubleClicks.Append(1u);
      break;
    case zwin::MessageKind::MouseWheel:
      // Only the direction is kept: 120 and 240 both give 1, -120 gives -1. A later message
      // replaces the earlier one and is not added to it.
      if (pInput) pInput->m_iWheel = message.value > 0 ? 1 : -1;
      break;
    case zwin::MessageKind::DropFiles:
      if (message.text) {
        const zCString path(zCStringView::FromSz(message.text));
        pWindow->CallDroppedFileListeners(path);
      }
      break;
  }
}

zGlEngine::zGlEngine() = default;

zGlEngine::~zGlEngine() {
  ReleaseRenderer();
  // An engine that never stopped its renderer must not stay behind in the input module's query.
  zSetInputActivityQuery(nullptr, nullptr);
}

// piSize and pDisplayDevice may both be null: Open then asks the platform for a size of 0 by 0,
// and the device name is empty.
zIEngineWindow* zGlEngine::CreateWindow(zIUIDesktop* pUIManager, const zInt32* piSize, bool bFullScreen,
                                        const zCString* pDisplayDevice, bool bResizable) {
  auto* pWindow = new zCGlWindow();
  const zCStringView caption = AppName();
  const zCStringView device = pDisplayDevice ? zCStringView(*pDisplayDevice) : zCStringView();
  if (!pWindow->Open(this, pUIManager, caption, piSize, bFullScreen, device, bResizable)) {
    // The window is not in m_apWindows yet, so deleting it leaves no stale entry behind.
    delete pWindow;
    return nullptr;
  }
  // SetWindowPanelMode reaches the windows already in the list; a new one has to take over the
  // current mode here.
  pWindow->m_bPanelMode = m_bWindowPanelMode;
  m_apWindows.Append(pWindow);
  return pWindow;
}

void zGlEngine::DestroyWindow(zIEngineWindow* pWindow) {
  auto* pGlWindow = static_cast<zCGlWindow*>(pWindow);
  if (!pGlWindow) return;
  // Destroy deletes the window's view, so the main view pointers are cleared before it; otherwise
  // they would point to freed memory. The global one is left alone when it holds some other view.
  if (pGlWindow == m_pMainWindow) {
    if (zGetMainGfxView() == m_pMainView) zSetMainGfxView(nullptr);
    m_pMainView = nullptr;
    m_pMainWindow = nullptr;
  }
  // After this the destructor's own Destroy finds no open window and returns, so the destroy
  // listeners are not called twice.
  pGlWindow->Destroy();
  delete pGlWindow;
}

void zGlEngine::SetCustomOutputColor(bool b) { g_oRenderSettings.m_bCustomOutputColor = b ? 1 : 0; }
bool zGlEngine::GetCustomOutputColor() const { return g_oRenderSettings.m_bCustomOutputColor != 0; }
void zGlEngine::SetShadowsEnabled(bool b) { g_oRenderSettings.m_bShadowsEnabled = b ? 1 : 0; }
bool zGlEngine::GetShadowsEnabled() const { return g_oRenderSettings.m_bShadowsEnabled != 0; }
void zGlEngine::SetCullingEnabled(bool b) { g_oRenderSettings.m_bCullingEnabled = b ? 1 : 0; }
bool zGlEngine::GetCullingEnabled() const { return g_oRenderSettings.m_bCullingEnabled != 0; }
// Stored the other way round: switching the lights on writes 0 to m_bLightsOff, and the getter
// turns it back.
void zGlEngine::SetLightsEnabled(bool b) { g_oRenderSettings.m_bLightsOff = b ? 0 : 1; }
bool zGlEngine::GetLightsEnabled() const { return g_oRenderSettings.m_bLightsOff == 0; }

void zGlEngine::SetWindowPanelMode(bool b) {
  m_bWindowPanelMode = b ? 1 : 0;
  for (zIEngineWindow* pWindow : m_apWindows) static_cast<zCGlWindow*>(pWindow)->m_bPanelMode = m_bWindowPanelMode;
}

bool zGlEngine::HasFocus() {
  for (zIEngineWindow* pWindow : m_apWindows)
    if (pWindow->HasFocus()) return true;
  return false;
}

// The handle is the address of the platform layer's zwin::Window, not the operating system's own
// handle, so a caller has to cast it back to that type. Null while there is no main window.
void* zGlEngine::GetMainWindowHandle() {
  zCGlWindow* pMain = GetMainGlWindow();
  return pMain ? &pMain->GetHandle() : nullptr;
}

// Static, to fit the plain function pointer of the settings readers; the engine comes back through
// pObject. StopRenderer has to name the same object and function to remove the entry.
void zGlEngine::SettingsReaderThunk(void* pObject, const zCString* pSettingsFile) {
  if (pSettingsFile) static_cast<zGlEngine*>(pObject)->ReadRenderSettings(*pSettingsFile);
}

void zGlEngine::StartRenderer() {
  AddSettingsReader(this, &SettingsReaderThunk);
  ReadRenderSettings(*GetSettingsIni());
  zSetInputActivityQuery(&EngineHasFocus, this);
}

void zGlEngine::StopRenderer() {
  // The view still belongs to the main window and is not deleted here; just the pointers to it are
  // given up.
  if (zGetMainGfxView() == m_pMainView) zSetMainGfxView(nullptr);
  m_pMainView = nullptr;
  RemoveSettingsReader(this, &SettingsReaderThunk);
  zSetInputActivityQuery(nullptr, nullptr);
  // The "time" parameter made with the main window goes with the renderer: at exit the classes it
  // was made from are gone before the global set is.
  zGetGlobalShaderParams().Clear();
}

// The steps build on one another: the window brings the context and the view, the render modules
// start on them, the game creates its pipeline for the view, and then the layers are sorted. If
// the window cannot be opened, none of the later steps run and m_pMainWindow keeps its old value.
void zGlEngine::CreateMainWindow() {
  {
    // The inner block gives the lock back before CreateWindow, whose icon loading decodes images
    // as well.
    zCImageLibraryLock lock;
    ilutRenderer(ILUT_OPENGL);
  }
  const zInt32 aiSize[2] = {m_oMainWindowRequest.m_iWidth, m_oMainWindowRequest.m_iHeight};
  zIEngineWindow* pMain = CreateWindow(m_pUIDesktop, aiSize, m_oMainWindowRequest.m_bFullScreen != 0,
                                       &m_oMainWindowRequest.m_sDisplayDevice, m_oMainWindowRequest.m_bResizable != 0);
  if (!pMain) return;
  m_pMainWindow = pMain;
  // The render modules bind the window's own framebuffer at the main view's size.
  zSetMainGfxView(GetMainGlWindow()->GetGfxView());
  for (zIEngineModule* pModule : m_apModules)
    if (pModule->IsRenderModule()) pModule->Start();
  zCGfxView* pView = GetMainGlWindow()->GetGfxView();
  if (m_pCurrentGame && pView) m_pCurrentGame->CreateRenderPipeline(pView);
  // Sorted after the game's pipeline has been created, so that layers added by it take part in the
  // order.
  if (pView) pView->m_pLayers->SortLayers();
  // The answers belong to the first context, which is current now.
  zGlHasBufferObjects();
  zGlHasAnisotropicFiltering();
  // On a first start GetMainView answers null up to this point, although the global main view is
  // set before the modules start.
  m_pMainView = pView;
  if (pView) pView->m_bMainView = 1;
  LoadShaderArchive();
  for (void*& pQuadric : m_apQuadrics) pQuadric = zCGlDebugDrawer::NewLineQuadric();
  zCGlDebugDrawer::SetQuadrics(m_apQuadrics[0], m_apQuadrics[1]);
  // The frame's time reaches every draw through the global "time" parameter; a second main window
  // finds it there already.
  zCShaderParamSet& global = zGetGlobalShaderParams();
  const zSShaderParamName& time = zGetFixedShaderParamNames().m_oTime;
  if (!global.FindParam(time.m_uId)) global.AddFloatParam(time);
}

// The drawer lets go of the quadrics before they are deleted, so it never holds freed ones.
// Setting the pointers to null lets the destructor run this again after an explicit release;
// DeleteQuadric is then handed null and has to accept it.
void zGlEngine::ReleaseRenderer() {
  zCGlDebugDrawer::SetQuadrics(nullptr, nullptr);
  for (void*& pQuadric : m_apQuadrics) {
    zCGlDebugDrawer::DeleteQuadric(pQuadric);
    pQuadric = nullptr;
  }
}

// A missing key leaves its setting as it was, so a file with two keys changes just those two.
bool zGlEngine::ReadRenderSettings(const zCString& file) {
  zInt iValue = 0;
  if (zMiniIniGetInt(file, "Render", "LowFPS", iValue)) m_uLowFps = zUInt32(iValue);
  if (zMiniIniGetInt(file, "Render", "SlowMode", iValue)) m_iSlowMode = iValue;
  struct SFlag {
    const char* m_pszKey;
    zUInt8* m_pFlag;
  };
  // Any number but 0 means on: SoftSkinning=2 stores 1. SimulateLowFps goes to the engine object,
  // the others to the global settings block.
  const SFlag aFlags[] = {
      {"CheckGlEngine", &g_oRenderSettings.m_bCheckGlEngine},
      {"ShowLoadingProgress", &g_oRenderSettings.m_bShowLoadingProgress},
      {"CullingEnable", &g_oRenderSettings.m_bCullingEnabled},
      {"SoftSkinning", &g_oRenderSettings.m_bSoftSkinning},
      {"RunIfNoFocus", &g_oRenderSettings.m_bRunIfNoFocus},
      {"EnableCookedShaders", &g_oRenderSettings.m_bEnableCookedShaders},
      {"SimulateLowFps", &m_bSimulateLowFps},
  };
  for (const SFlag& flag : aFlags)
    if (zMiniIniGetInt(file, "Render", flag.m_pszKey, iValue)) *flag.m_pFlag = iValue != 0 ? 1 : 0;
  if (zMiniIniGetInt(file, "Render", "ShadowQuality", iValue)) g_oRenderSettings.m_uShadowQuality = zUInt32(iValue);
  // A rate of 0 is raised to 1, here and for MaxFps below, so this reader never stores 0 frames
  // per second; 30 stays 30.
  if (zMiniIniGetInt(file, "Render", "FpsIfNoFocus", iValue))
    g_oRenderSettings.m_uFpsIfNoFocus = iValue == 0 ? 1u : zUInt32(iValue);
  const bool bRead = zMiniIniGetInt(file, "Render", "MaxFps", iValue);
  if (bRead) g_oRenderSettings.m_uMaxFps = iValue == 0 ? 1u : zUInt32(iValue);
  return bRead;
}

void zGlEngine::ApplyVerticalSync() {
  const zwin::SwapIntervalFn pfnSwapInterval = zwin::SwapIntervalFunction();
  // Without the swap interval function m_bVsyncApplied stays false, so the setting is still
  // applied in the first frame that finds the function.
  if (!pfnSwapInterval) return;
  const bool bWanted = g_oRenderSettings.m_bVerticalSync != 0;
  if (!m_bVsyncApplied) {
    // The first frame applies the setting whatever it is.
    m_bVsyncApplied = true;
    // Recording the opposite forces the call below: with vertical sync wanted, the last state
    // becomes false, differs from true, and the interval is set to 1. Later frames call the
    // platform only after a change.
    m_bLastVsync = !bWanted;
  }
  if (bWanted == m_bLastVsync) return;
  pfnSwapInterval(bWanted ? 1 : 0);
  m_bLastVsync = bWanted;
}

bool zGlEngine::Frame(const zSTimePair* pTime) {
  zwin::PumpEvents();
  // Tested after the messages, since a close request in this very pump may have set m_bQuit. The
  // frame then ends before anything is updated or drawn.
  if (m_bQuit || (m_pCurrentGame && !m_pCurrentGame->IsActive())) return false;
  ApplyVerticalSync();
  GetSettingsIni();
  PollResourceChanges();
  // The global "time" shader parameter follows the engine time of every frame.
  zSetGlobalShaderTime(pTime->m_fTime);
  // Cleared before the update, so that draws made during the update count for this frame too.
  g_oFrameDrawCounters = zSFrameDrawCounters();
  zCGlWindow* pMain = GetMainGlWindow();
  if (pMain) pMain->MakeCurrent();
  const bool bResult = zIEngine::Update(pTime);
  // Each pass hands the context back to the main window, so code that runs between frames finds it
  // current. The main window is looked up anew each time; without one, the window drawn last stays
  // current.
  for (zUInt i = 0; i < m_apWindows.GetCount(); ++i) {
    auto* pWindow = static_cast<zCGlWindow*>(m_apWindows[i]);
    pWindow->MakeCurrent();
    zRenderGlWindow(*this, *pWindow);
    pWindow->Flush();
    pWindow->Present();
    if ((pMain = GetMainGlWindow())) pMain->MakeCurrent();
  }
  return bResult;
}

void zRenderGlWindow(zGlEngine& engine, zCGlWindow& window) {
  zCGfxView* pMainView = engine.GetMainView();
  // The layers are drawn first so that the UI lies over them. The renderer is called once per
  // game, so with no game in the list the scene is not drawn at all.
  if (&window == engine.GetMainGlWindow() && pMainView && g_pfnRenderViewLayers)
    for (zIGame* pGame : engine.m_apGames) g_pfnRenderViewLayers(*pMainView, *pGame);
  zCGfxView* pView = window.GetGfxView();
  if (engine.m_pUIDesktop && pView && window.GetUiRootWindow())
    zRenderUiWindowTree(*engine.m_pUIDesktop, window.GetUiRootWindow(), *pView);
}

void zRenderGameViewLayers(zCGfxView& view, zIGame&) {
  if (view.m_pLayers) zRenderViewLayers(*view.m_pLayers, view);
}

zFnRenderViewLayers zSetViewLayersRenderer(zFnRenderViewLayers pfn) {
  const zFnRenderViewLayers pfnPrevious = g_pfnRenderViewLayers;
  g_pfnRenderViewLayers = pfn;
  return pfnPrevious;
}

void zRenderUiWindowTree(zIUIDesktop& manager, void* pDesktop, zCGfxView& view) {
  zIRenderModule* pModule = zGetRenderModule();
  if (pModule) pModule->Begin2d(view.m_uWidth, view.m_uHeight);
  manager.RenderDesktop(pDesktop, &view);
  // Sent to the module fetched before the drawing, so Begin2d and End2d stay paired even if the
  // current render module changes in between.
  if (pModule) pModule->End2d();
}

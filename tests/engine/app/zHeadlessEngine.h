#pragma once
// A window engine without windows on the screen, for tests of the engine object: windows are records
// (title, client size, cursor, focus), the frame does the window engine's steps without drawing, and
// the [Render] reader keeps the render settings. A recording module and a fake UI desktop go with it.

#include "common/files/zArchive.h"
#include "common/files/zMiniIni.h"
#include "common/reflection/zMetaClass.h"
#include "engine/app/zEngine.h"
#include "common/core/zEngineModule.h"
#include "engine/app/zGame.h"

#include <string>
#include <vector>

// Every test appends what happened here.
inline std::vector<std::string>& zTestTrace() {
  static std::vector<std::string> s_trace;
  return s_trace;
}

class zCHeadlessWindow : public zIEngineWindow {
 public:
  bool HasFocus() const override { return m_bFocus; }
  void RefreshLoadingDisplay() override { ++m_uLoadingRefreshes; }
  void ReleaseUiRootAndRenderTarget() override { m_bReleased = true; }
  void Render() override { ++m_uFrames; }

  bool m_bFocus = true;
  bool m_bReleased = false;
  zUInt32 m_uLoadingRefreshes = 0;
  zUInt32 m_uFrames = 0;
};

// The render settings the window engine reads from [Render].
struct zSHeadlessRenderSettings {
  zUInt32 m_uMaxFps;
  zUInt32 m_uFpsIfNoFocus;
  bool m_bRunIfNoFocus;
};

class zCHeadlessEngine : public zIEngine {
  Z_REFLECT_OBJECT(zCHeadlessEngine, zIEngine, 0x1774, concrete)

 public:
  zCHeadlessEngine() { ResetRenderSettings(); }
  ~zCHeadlessEngine() override {
    for (zIEngineWindow* pWindow : m_apWindows) delete pWindow;
    zTestTrace().push_back("engine destroyed");
  }

  zIEngineWindow* CreateWindow(zIUIDesktop*, const zInt32* piSize, bool, const zCString*, bool) override {
    auto* pWindow = new zCHeadlessWindow();
    pWindow->m_iClientWidth = piSize[0];
    pWindow->m_iClientHeight = piSize[1];
    m_apWindows.Append(pWindow);
    return pWindow;
  }
  void DestroyWindow(zIEngineWindow* pWindow) override {
    zTestTrace().push_back("destroy " + std::string(pWindow->GetTitle().GetText()));
    delete pWindow;
  }
  bool HasFocus() override {
    for (zIEngineWindow* pWindow : m_apWindows)
      if (pWindow->HasFocus()) return true;
    return false;
  }
  void StartRenderer() override {
    AddSettingsReader(this, &ReadRenderSettingsOf);
    ReadRenderSettings(GetSettingsIni());
  }
  void CreateMainWindow() override {
    const zInt32 aiSize[2] = {m_oMainWindowRequest.m_iWidth, m_oMainWindowRequest.m_iHeight};
    m_pMainWindow = CreateWindow(m_pUIDesktop, aiSize, m_oMainWindowRequest.m_bFullScreen != 0,
                                 &m_oMainWindowRequest.m_sDisplayDevice, m_oMainWindowRequest.m_bResizable != 0);
    zTestTrace().push_back("main window");
    for (zIEngineModule* pModule : m_apModules)
      if (pModule->IsRenderModule()) pModule->Start();
    if (m_pCurrentGame) m_pCurrentGame->CreateRenderPipeline(nullptr);
  }

  // The window engine's frame, without drawing: false on a close request, on quit or when the
  // current game is not active; otherwise the settings and resource polls and every window's turn.
  bool Frame() {
    if (m_bCloseRequested || m_bQuit || !m_pCurrentGame || !m_pCurrentGame->IsActive()) return false;
    GetSettingsIni();
    PollResourceChanges();
    for (zIEngineWindow* pWindow : m_apWindows) {
      pWindow->MakeCurrent();
      pWindow->Render();
      pWindow->Flush();
      pWindow->SwapBuffers();
    }
    return true;
  }

  void ResetRenderSettings() { m_oRender = {60, 5, false}; }
  void ReadRenderSettings(const zCString* pFile) {
    ++m_uRenderReads;
    zInt iValue = 0;
    // A rate of 0 would divide by zero: it reads as 1.
    if (zMiniIniGetInt(*pFile, "Render", "MaxFps", iValue)) m_oRender.m_uMaxFps = iValue > 0 ? zUInt32(iValue) : 1u;
    if (zMiniIniGetInt(*pFile, "Render", "FpsIfNoFocus", iValue))
      m_oRender.m_uFpsIfNoFocus = iValue > 0 ? zUInt32(iValue) : 1u;
    bool bValue = false;
    if (zMiniIniGetBool(*pFile, "Render", "RunIfNoFocus", bValue)) m_oRender.m_bRunIfNoFocus = bValue;
    if (zMiniIniGetBool(*pFile, "Render", "SimulateLowFps", bValue)) m_bSimulateLowFps = bValue;
    if (zMiniIniGetInt(*pFile, "Render", "LowFPS", iValue)) m_uLowFps = iValue > 0 ? zUInt32(iValue) : 1u;
  }
  static void ReadRenderSettingsOf(void* pEngine, const zCString* pFile) {
    static_cast<zCHeadlessEngine*>(pEngine)->ReadRenderSettings(pFile);
  }

  zSHeadlessRenderSettings m_oRender;
  zUInt32 m_uRenderReads = 0;
  bool m_bCloseRequested = false;
};

class zCRecordingModule : public zIEngineModule {
 public:
  zCRecordingModule(std::string name, bool bRender = false) : m_sName(std::move(name)), m_bRender(bRender) {}
  zCString GetName() const override { return zCString(m_sName.c_str()); }
  bool IsRenderModule() const override { return m_bRender; }
  void Start() override { Note("start"); }
  void Stop() override { Note("stop"); }
  void OnSettingsChanged() override { Note("settings"); }
  void ReleaseResources() override { Note("release"); }

  void Note(const char* pszWhat) { zTestTrace().push_back(m_sName + " " + pszWhat); }
  std::string m_sName;
  bool m_bRender;
};

class zCFakeDesktop : public zIUIDesktop {
 public:
  zCFakeDesktop() { zTestTrace().push_back("desktop made"); }
  ~zCFakeDesktop() override { zTestTrace().push_back("desktop destroyed"); }
  void PostCreate() override { zTestTrace().push_back("desktop post-create"); }
  void Shutdown() override { zTestTrace().push_back("desktop shut-down"); }
  static zIUIDesktop* Make(zIEngine&) { return new zCFakeDesktop(); }
};

class zCTestRootState : public zIGameState {
  Z_REFLECT_OBJECT(zCTestRootState, zIGameState, 0x7e570002, concrete)
 public:
  ~zCTestRootState() override { zTestTrace().push_back("root state destroyed"); }
};

// The test game owns its root state until its stack is emptied. Its set-up may move the data root
// to a test folder: the engine has resolved it already and reads nothing there before it starts.
class zCTestGame : public zIGame {
  Z_REFLECT_OBJECT(zCTestGame, zIGame, 0x7e570001, concrete)
 public:
  ~zCTestGame() override { zTestTrace().push_back("game destroyed"); }
  void SetUp(zIGameState* pRoot) override {
    m_pRoot = pRoot;
    if (!s_sDataRoot.empty()) zSetDataRoot(zCStringView::FromSz(s_sDataRoot.c_str()));
    zTestTrace().push_back("game set-up");
  }
  void AttachEngine() override {
    zIGame::AttachEngine();
    zTestTrace().push_back("game attached");
  }
  void PopAllStates(const zSTimePair* pTime) override {
    zIGame::PopAllStates(pTime);
    if (m_pRoot) zDeleteInstance(*m_pRoot->GetMetaClass(), m_pRoot);
    m_pRoot = nullptr;
  }
  zIGameState* m_pRoot = nullptr;
  static inline std::string s_sDataRoot;
};

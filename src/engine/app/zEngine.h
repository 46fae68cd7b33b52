#pragma once
// The engine object: the one engine of the process. It owns the games, the windows, the engine
// modules and the resource managers, the main-window request, the quit flag and the readers of
// "EngineSettings.ini". The window engine derives from it; the game entry builds it on its stack.
// Start-up and shut-down run from the init-term _zEngineMainInitTerm on the application context.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zInfoFeed.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "engine/app/zEngineWindow.h"

class zCFolderWatch;
class zIEngineModule;
class zIGame;
class zIResourceManager;

// What the game asks of the main window before start.
struct zSMainWindowRequest {
  // 1: an overlapped, resizable window; 0: a fixed caption window.
  zUInt8 m_bResizable = 1;
  zUInt8 m_bFullScreen = 0;
  zInt32 m_iWidth = 0;
  zInt32 m_iHeight = 0;
  // Empty: the default display.
  zCString m_sDisplayDevice;
};

// A reader of the settings file: called on its object with the settings-file handle.
struct zSSettingsReader {
  void* m_pObject;
  void (*m_pfnCallback)(void* pObject, const zCString* pSettingsFile);
};

class zIEngine : public zIInfoFeed {
  Z_REFLECT_OBJECT(zIEngine, zCNullClass, 0x1da1b4, abstract)

 public:
  // Records the engine in the global pointers and seeds the C random generator with the time.
  zIEngine();
  // Frees the arrays and the settings state and clears the global pointers; it closes nothing
  // (shut-down has done that).
  ~zIEngine() override;
  zIEngine(const zIEngine&) = delete;
  zIEngine& operator=(const zIEngine&) = delete;

  // Makes a window with its UI root window and render target and appends it to the windows.
  virtual zIEngineWindow* CreateWindow(zIUIDesktop* pDesktop, const zInt32* piSize, bool bFullScreen,
                                       const zCString* pDisplayDevice, bool bResizable) = 0;
  // While the UI input is dispatched the close waits for the end of the dispatch; otherwise the
  // window is destroyed and leaves the windows. A window that is not one of the windows is left
  // alone (destroying it would destroy something the engine does not hold, or destroy twice).
  virtual void CloseWindow(zIEngineWindow* pWindow);
  virtual void DestroyWindow(zIEngineWindow* pWindow) = 0;
  virtual zUInt32 GetBaseClassId() const { return 0x1da1b4; }
  virtual bool HasFocus() { return true; }
  virtual void* GetMainWindowHandle() { return nullptr; }
  virtual void StartRenderer() {}
  virtual void StopRenderer() {}
  virtual void CreateMainWindow() {}
  virtual void OnShutdown() {}
  virtual void OnStarted() {}
  // The run loop: one Step per pass, each after the millisecond clock has moved, with dt capped at
  // 0.1 s, until the quit flag is set.
  virtual void Run();
  // The per-frame engine work: the cursor move, the aging of timed debug drawing, the UI input and
  // every game's update. False (a game inactive or failing, or its state stack empty) asks the
  // engine to stop. The window engine's frame wraps it.
  virtual bool Update(const zSTimePair* pTime);

  // Registers the report feed, installs the loading display, resolves and sets the data root.
  void Init(const zCStringView& resourceFolderName);
  void Start();
  // Closes every window but the main one; deactivates every active game and empties its stack.
  void Stop();
  void Shutdown();

  // The settings-file handle: empty while "EngineSettings.ini" is missing from the data root,
  // else its path. A changed file reruns every settings reader (at most one test every 2 seconds).
  const zCString* GetSettingsIni();
  // The same with the calendar time given (seconds).
  const zCString* GetSettingsIniAt(zTimeT now);
  void AddSettingsReader(void* pObject, void (*pfnCallback)(void*, const zCString*));
  // Removes the first reader with this object and callback.
  void RemoveSettingsReader(void* pObject, void (*pfnCallback)(void*, const zCString*));

  // Rescans the data root's archives when the watch reports a change. Once per frame.
  void PollResourceChanges();
  // Purges unused resources of every manager (named lists too when asked, dynamic lists always),
  // pass after pass until a pass purges nothing; answers the total.
  zUInt32 PurgeResources(bool bNamedToo);

  // Destroys and removes the windows whose close waited for the end of the UI dispatch, in the
  // order of the requests.
  void DestroyDeferredWindows();

  // The report feed: "zIEngine", with "Engine class" and "Operating system".
  zCString GetName() const override;
  void WriteInfo(zIInfoFeedWriter& writer) override { ReportInfo(writer); }
  void ReportInfo(zIInfoFeedWriter& writer);

  // One pass of the run loop: the focus gate, the frame-updater list and the engine update (a
  // failing update sets the quit flag and stops the engine), the frame-rate cap, the pulse.
  void Step(const zSTimePair* pTime);
  // Hands the frame's mouse, double clicks, typed characters and key edges to the UI window manager.
  void DispatchUiInput(const zSTimePair* pTime);

  bool IsQuitting() const { return m_bQuit != 0; }

  zSMainWindowRequest m_oMainWindowRequest;
  zIUIDesktop* m_pUIDesktop = nullptr;
  // Makes the desktop at start-up, before the main window; without one the engine runs without.
  zFnMakeUIDesktop m_pfnMakeUIDesktop = nullptr;
  zUInt8 m_bQuit = 0;
  zCFolderWatch* m_pDataRootWatch = nullptr;
  zCTArray<zIGame*> m_apGames;
  zIGame* m_pCurrentGame = nullptr;
  zCTArray<zIResourceManager*> m_apResourceManagers;
  zCTArray<zIEngineModule*> m_apModules;
  zUInt8 m_bDispatching = 0;
  zCTArray<zIEngineWindow*> m_apWindows;
  zCTArray<zIEngineWindow*> m_apDeferredCloses;
  zIEngineWindow* m_pMainWindow = nullptr;
  zUInt8 m_bSimulateLowFps = 0;
  zUInt32 m_uLowFps = 8;
  zSTimePair m_oTime{0.0f, 0.0f};
  zCTArray<zSSettingsReader> m_aSettingsReaders;
};

// The engine instance, null when there is none.
zIEngine* zGetEngine();

// The loading display: phase 0 starts it, 1 steps it (the main window's title ends with a growing
// run of dots), 2 ends it; the value is not used.
void zShowLoadingProgress(zUInt32 uPhase, zFloat fValue);

// The init-term body of _zEngineMainInitTerm: the application start-up (true) and shut-down
// (false) on the current application context. A context naming a game or root-state class the
// registry does not know fails start-up: a message, nothing made, the game entry's result 1.
void zEngineMainInitTerm(bool bStart);

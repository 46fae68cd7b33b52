#pragma once
// The engine of the GL windows: it makes and destroys the windows, creates the main window with the
// start of the render modules, and runs the engine's frame (messages, vertical sync, settings and
// resource polling, update, render and present of every window). It reads the [Render] section of
// the settings file into the render settings block.

#include "common/core/zTypes.h"
#include "engine/app/zEngine.h"
#include "engine/glengine/zGlWindow.h"

class zCGfxView;
class zIGame;

class zGlEngine : public zIEngine {
  Z_REFLECT_OBJECT(zGlEngine, zIEngine, 0x1774, concrete)

 public:
  zGlEngine();
  ~zGlEngine() override;

  // Builds a window, opens it and appends it to the windows; null when it cannot be opened.
  zIEngineWindow* CreateWindow(zIUIDesktop* pUIManager, const zInt32* piSize, bool bFullScreen,
                               const zCString* pDisplayDevice, bool bResizable) override;
  // Destroys the context and the platform window, then deletes the window object.
  void DestroyWindow(zIEngineWindow* pWindow) override;

  void SetCustomOutputColor(bool b);
  bool GetCustomOutputColor() const;
  void SetShadowsEnabled(bool b);
  bool GetShadowsEnabled() const;
  void SetDebugFlagC(bool b) { m_bDebugFlagC = b ? 1 : 0; }
  bool GetDebugFlagC() const { return m_bDebugFlagC != 0; }
  void SetDebugFlagD(bool b) { m_bDebugFlagD = b ? 1 : 0; }
  bool GetDebugFlagD() const { return m_bDebugFlagD != 0; }
  void SetCullingEnabled(bool b);
  bool GetCullingEnabled() const;
  void SetLightsEnabled(bool b);
  bool GetLightsEnabled() const;
  // A per-window display option: stored and applied to every engine window now open. It changes
  // nothing the window system shows.
  void SetWindowPanelMode(bool b);

  // True when one of the engine's windows has the keyboard focus.
  bool HasFocus() override;
  void* GetMainWindowHandle() override;
  // Registers the [Render] reader and runs it once on the current settings file; installs HasFocus
  // as the input module's activity query.
  void StartRenderer() override;
  // Drops the main view, unregisters the reader and removes the activity query.
  void StopRenderer() override;
  void CreateMainWindow() override;
  // Deletes the debug drawer's two quadrics.
  void ReleaseRenderer();

  // The engine update slot of the run loop: the frame.
  bool Update(const zSTimePair* pTime) override { return Frame(pTime); }
  // Messages; false on quit or an inactive game; vertical sync; settings and resources; the "time"
  // value; draw counters cleared; the engine update; then every window made current, rendered,
  // flushed and presented in creation order. The update's result.
  bool Frame(const zSTimePair* pTime);

  // Reads the [Render] keys of the settings file; the result of the last read (MaxFps).
  bool ReadRenderSettings(const zCString& settingsFile);

  zCGlWindow* GetMainGlWindow() const { return static_cast<zCGlWindow*>(m_pMainWindow); }
  zCGfxView* GetMainView() const { return m_pMainView; }

  zInt32 m_iSlowMode = 0;
  zUInt8 m_bDebugFlagC = 0;
  zUInt8 m_bDebugFlagD = 0;
  zUInt8 m_bWindowPanelMode = 0;

 private:
  static void SettingsReaderThunk(void* pObject, const zCString* pSettingsFile);
  void ApplyVerticalSync();

  zCGfxView* m_pMainView = nullptr;  // the main window's view, not owned
  void* m_apQuadrics[2] = {nullptr, nullptr};
  bool m_bVsyncApplied = false;
  bool m_bLastVsync = false;
};

// Renders one window: for the main window every game's layers of the main view, then the window's
// desktop between Begin2d and End2d.
void zRenderGlWindow(zGlEngine& engine, zCGlWindow& window);

// Renders the main view's layers for a game: one frame of the view's layer set (zRenderViewLayers)
// unless a caller installs another renderer; null draws nothing. Returns the previous one.
using zFnRenderViewLayers = void (*)(zCGfxView& view, zIGame& game);
zFnRenderViewLayers zSetViewLayersRenderer(zFnRenderViewLayers pfn);
// The default: the view's layers, whatever the game.
void zRenderGameViewLayers(zCGfxView& view, zIGame& game);

// Draws a window's desktop into its view: the current render module's 2D mode at the view's size,
// the manager's drawing, back. Without a render module the desktop draws in the states it finds.
void zRenderUiWindowTree(zIUIDesktop& manager, void* pDesktop, zCGfxView& view);

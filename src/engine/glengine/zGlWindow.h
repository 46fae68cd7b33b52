#pragma once
// A top-level GL window of the engine: the platform window with its context (shared with the first
// one), the root UI window laid over it, the graphics view that holds what it shows, the GL state
// cache, and the listeners that hear of its close requests, destruction, activation and dropped files.

#include "common/core/zArray.h"
#include "common/core/zCallbackList.h"
#include "common/core/zString.h"
#include "common/core/zCursor.h"
#include "common/core/zTypes.h"
#include "engine/app/zEngineWindow.h"
#include "engine/glrender/zGlStateCache.h"
#include "platform/window/zwinWindow.h"

class zCGfxView;
class zCGlWindow;
class zIEngine;

// What a close-request listener receives; setting m_bHandled keeps the window open.
struct zSWindowCloseRequest {
  zCGlWindow* m_pWindow;
  bool m_bHandled;
};

template <typename Fn>
struct zSWindowListener {
  Fn m_pfnCallback;
  void* m_pUserData;
};

class zCGlWindow : public zIEngineWindow {
 public:
  using CloseFn = void (*)(void* pUserData, zSWindowCloseRequest& request);
  using WindowFn = void (*)(void* pUserData, zCGlWindow& window);
  using DropFn = void (*)(void* pUserData, const zCString& path);

  zCGlWindow() = default;
  // Destroys the context and the window as Destroy does.
  ~zCGlWindow() override;

  // Builds the platform window and its context, resets GL and the state cache. False when the
  // window or its context cannot be made; the object then holds nothing.
  bool Create(const zCStringView& caption, zInt32 iWidth, zInt32 iHeight, bool bFullScreen,
              const zCStringView& displayDevice, bool bResizable);
  // Create with the application name as caption, then the root UI window (from the UI window
  // manager, may be null), the message procedure and the graphics view at the client size. The
  // window current before stays current.
  bool Open(zIEngine* pEngine, zIUIDesktop* pUIManager, const zCStringView& caption, const zInt32* piSize,
            bool bFullScreen, const zCStringView& displayDevice, bool bResizable);
  // Destroy listeners, then (main window) the context unbound, the context deleted, the window
  // destroyed; then ReleaseResources. Nothing when there is no window.
  void Destroy();
  // Called on a size message: ignored for a height of 0 or an unchanged size.
  void Resize(zInt32 iWidth, zInt32 iHeight);

  bool HasFocus() const override;
  zCGfxView* GetGfxView() const { return m_pView; }
  void* GetUiRootWindow() const override { return m_pRootUi; }
  zCMetaClass* GetUiRootWindowClass() const override {
    return m_pRootUi && m_pUIManager ? m_pUIManager->GetDesktopClass() : nullptr;
  }
  // Gives the root UI window back to the UI window manager and drops the view.
  void ReleaseResources();
  void ReleaseUiRootAndRenderTarget() override { ReleaseResources(); }
  void GetPosition(zInt32& x, zInt32& y) const;
  void SetPosition(zInt32 x, zInt32 y);
  void Activate();
  void SetClientSize(zInt32 iWidth, zInt32 iHeight);
  void GetSize(zInt32& iWidth, zInt32& iHeight) const;
  void GetBorders(zInt32& iLeft, zInt32& iTop, zInt32& iRight, zInt32& iBottom) const;
  void SetTitle(const zCStringView& title) override;
  // The GL flush (zGlFlush) / the buffer swap; both skipped once the engine is quitting.
  void Flush() override;
  void SwapBuffers() override;
  void Present() { SwapBuffers(); }
  // Makes no platform call when the window is current already.
  void MakeCurrent() override;
  bool IsCurrent() const { return m_oWindow.IsCurrent(); }
  zwin::Window& GetHandle() { return m_oWindow; }
  const zwin::Window& GetHandle() const { return m_oWindow; }
  // The loading bar, at most once per 10 ms while ShowLoadingProgress is on.
  void DrawLoadingProgress();
  void RefreshLoadingDisplay() override { DrawLoadingProgress(); }

  void AddCloseListener(CloseFn pfn, void* pUserData) { m_aCloseListeners.Append({pfn, pUserData}); }
  void AddDestroyListener(WindowFn pfn, void* pUserData) { m_aDestroyListeners.Append({pfn, pUserData}); }
  void AddActivationListener(WindowFn pfn, void* pUserData) { m_oActivationListeners.Add({pUserData, pfn}); }
  void AddDeactivationListener(WindowFn pfn, void* pUserData) { m_oDeactivationListeners.Add({pUserData, pfn}); }
  // Also from inside the walk, even by the listener being called: the next one is not skipped.
  void RemoveActivationListener(WindowFn pfn, void* pUserData) { m_oActivationListeners.Remove({pUserData, pfn}); }
  void RemoveDeactivationListener(WindowFn pfn, void* pUserData) {
    m_oDeactivationListeners.Remove({pUserData, pfn});
  }
  void AddDroppedFileListener(DropFn pfn, void* pUserData) { m_aDroppedFileListeners.Append({pfn, pUserData}); }

  // Listener walks. A listener added during a close or destroy walk is called in the same walk; the
  // dropped-file walk calls those there when it starts. True when a close listener kept the window.
  bool CallCloseListeners();
  void CallActivationListeners(bool bActive);
  void CallDroppedFileListeners(const zCString& path);

  // The pointer's shape over the engine's windows; answers the shape set before (null: the arrow).
  zHCursor SetWindowCursor(zHCursor hCursor);
  // With the flag the pointer is held inside the client area (the outer rectangle less the
  // borders) in screen coordinates; without it the pointer goes free.
  void ClipCursor(bool bClip);

  zIEngine* GetEngine() const { return m_pEngine; }

  zUInt8 m_bActive = 0;
  // The engine's per-window display option (zGlEngine::SetWindowPanelMode).
  zUInt8 m_bPanelMode = 0;

 private:
  void CallDestroyListeners();

  zCTArray<zSWindowListener<CloseFn>> m_aCloseListeners;
  zCTArray<zSWindowListener<WindowFn>> m_aDestroyListeners;
  zCTCallbackList<zCGlWindow&> m_oDeactivationListeners;
  zCTCallbackList<zCGlWindow&> m_oActivationListeners;
  zCTArray<zSWindowListener<DropFn>> m_aDroppedFileListeners;
  zIEngine* m_pEngine = nullptr;
  zIUIDesktop* m_pUIManager = nullptr;
  void* m_pRootUi = nullptr;
  zCGfxView* m_pView = nullptr;  // owned
  zSGlStateCache m_oStateCache;
  zwin::Window m_oWindow;
  zUInt64 m_uLastLoadingDrawUs = 0;
  zFloat m_fLoadingProgress = 0.0f;
};

// The window procedure of every engine window (installed by Open): window messages reach the
// engine, the input module and the window's listeners.
void zGlEngineWndProc(zwin::Window& window, const zwin::Message& message, void* pUserData);

// The window icon: a PNG (or BMP) file of this name in the data root, read when a window is
// created. Without the file the window keeps the system's icon.
inline constexpr zCStringView zWINDOW_ICON_FILE = zCStringView::Literal("Icon.png");
// Reads a PNG or BMP file as 8-bit RGBA pixels, rows top first. False, with nothing changed and
// nothing told (the caller tells it once, with what stands in), when the file is missing or is no
// such image.
bool zLoadWindowIcon(const zCStringView& path, zCTArray<zUInt8>& rgba, zInt32& iWidth, zInt32& iHeight);

// The window system's display devices, with repeated names made unique by "#<index>".
struct zSDisplayDevice {
  zCString m_sName;
  zCString m_sDescription;
  zInt32 m_iWidth = 0;
  zInt32 m_iHeight = 0;
  zInt32 m_iLeft = 0;
  zInt32 m_iTop = 0;
  bool m_bPrimary = false;
};
Z_DECLARE_RELOCATABLE(zSDisplayDevice);
void zEnumDisplayDevices(zCTArray<zSDisplayDevice>& out);

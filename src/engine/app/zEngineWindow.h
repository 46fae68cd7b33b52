#pragma once
// What the engine core asks of the window engine's windows and of the UI window manager. The window
// engine's window and the UI toolkit's desktop derive from these; the engine holds them by these
// bases so that it stands below both.

#include "common/core/zFrameUpdater.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"

class zIEngine;
class zCMetaClass;
struct zSUiMouseRecord;

class zIEngineWindow {
 public:
  virtual ~zIEngineWindow() = default;

  // True when the window has the keyboard focus.
  virtual bool HasFocus() const = 0;
  virtual void SetTitle(const zCStringView& title) { m_sTitle = title; }
  const zCString& GetTitle() const { return m_sTitle; }
  // Redraws the loading display (only while the engine setting ShowLoadingProgress is on).
  virtual void RefreshLoadingDisplay() {}
  // Gives up the UI root window and the render-target reference (engine shut-down).
  virtual void ReleaseUiRootAndRenderTarget() {}
  virtual void MakeCurrent() {}
  virtual void Render() {}
  virtual void Flush() {}
  virtual void SwapBuffers() {}
  // The window's UI root window, to which its mouse input goes.
  virtual void* GetUiRootWindow() const { return nullptr; }
  // The class of that root window (the UI toolkit's window class); null while no toolkit tells.
  virtual zCMetaClass* GetUiRootWindowClass() const { return nullptr; }

  zCString m_sTitle;
  zInt32 m_iClientWidth = 0;
  zInt32 m_iClientHeight = 0;
  // Client coordinates, recorded from mouse messages.
  zInt32 m_iCursorX = 0;
  zInt32 m_iCursorY = 0;
};

// The UI window manager, one per engine, made when the engine starts.
class zIUIDesktop {
 public:
  virtual ~zIUIDesktop() = default;

  // Runs once the main window exists.
  virtual void PostCreate() {}
  // Engine shut-down: releases the default resources and deletes the queued windows.
  virtual void Shutdown() {}

  // Per-frame input.
  virtual void Update(const zSTimePair* pTime) { (void)pTime; }
  virtual void DispatchMouse(void* pRootWindow, zInt32 iX, zInt32 iY, const zSUiMouseRecord* pMouse) {
    (void)pRootWindow, (void)iX, (void)iY, (void)pMouse;
  }
  virtual void DoubleClick(zInt32 iX, zInt32 iY, zUInt32 uButton) { (void)iX, (void)iY, (void)uButton; }
  virtual void Char(zCharA c) { (void)c; }
  virtual void KeyEvent(zUInt32 uKey, zUInt32 uUp) { (void)uKey, (void)uUp; }
  // A modal window is open: the modal stack is not empty and its top is not null.
  virtual bool IsModalOpen() const { return false; }

  // The desktop (root UI window) of an engine window: made when the window opens, sized with its
  // client area, drawn after the window's layers, removed when the window releases its resources.
  virtual void* CreateDesktop(zIEngineWindow* pWindow) { (void)pWindow; return nullptr; }
  virtual void RemoveDesktop(void* pDesktop) { (void)pDesktop; }
  virtual void SetDesktopSize(void* pDesktop, zInt32 iWidth, zInt32 iHeight) { (void)pDesktop, (void)iWidth, (void)iHeight; }
  virtual void RenderDesktop(void* pDesktop, void* pTarget) { (void)pDesktop, (void)pTarget; }
  // The class of the desktops CreateDesktop makes, for scripts that are handed one.
  virtual zCMetaClass* GetDesktopClass() const { return nullptr; }
};

// The maker of an engine's desktop, which the program's start gives the engine
// (zIEngine::m_pfnMakeUIDesktop): the UI toolkit that defines it stands above this floor.
using zFnMakeUIDesktop = zIUIDesktop* (*)(zIEngine& engine);

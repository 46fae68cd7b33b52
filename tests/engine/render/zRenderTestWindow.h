#pragma once
// The main window of a render-module test: the window engine opens it and starts the module with
// it, as the program does; closing it stops the module, destroys every window, empties the render
// managers and gives the render settings their defaults again.

#include "engine/glengine/zGlEngine.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"

// A fixed-size window whose context is current; false when none opened.
inline bool zOpenRenderTestWindow(zGlEngine& engine, zIRenderModule& module, zIUIDesktop* desktop, int width, int height) {
  engine.m_apModules.Append(&module);
  engine.m_pUIDesktop = desktop;
  engine.m_oMainWindowRequest.m_iWidth = width;
  engine.m_oMainWindowRequest.m_iHeight = height;
  engine.m_oMainWindowRequest.m_bResizable = 0;
  engine.CreateMainWindow();
  if (!engine.GetMainGlWindow()) return false;
  engine.GetMainGlWindow()->MakeCurrent();
  return true;
}

inline void zCloseRenderTestWindow(zGlEngine& engine, zIRenderModule& module) {
  module.ReleaseResources();
  module.Stop();
  while (engine.m_apWindows.GetCount() != 0) {
    zIEngineWindow* pWindow = engine.m_apWindows.GetLast();
    engine.m_apWindows.RemoveLast();
    engine.DestroyWindow(pWindow);
  }
  engine.m_apModules.RemoveLast();
  engine.m_pUIDesktop = nullptr;
  zGetTextureManager().DestroyAll();
  zGetMaterialManager().DestroyAll();
  zGetRenderTargetManager().DestroyAll();
  zResetRenderSettings();
}

// The end of a benchmark that opened the engine's main window with one render module: the view's
// layers, the module and every window go, and the engine forgets the module and the desktop.
#pragma once

#include "engine/glengine/zGlEngine.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zRenderTarget.h"

namespace zbench {

inline void CloseEngineWindows(zGlEngine& engine, zIRenderModule& module, zCGfxView* view) {
  if (view) {
    view->m_pLayers->~zCRenderLayerSet();
    ::new (view->m_pLayers) zCRenderLayerSet();
  }
  module.ReleaseResources();
  module.Stop();
  while (engine.m_apWindows.GetCount() != 0) {
    zIEngineWindow* pWindow = engine.m_apWindows.GetLast();
    engine.m_apWindows.RemoveLast();
    engine.DestroyWindow(pWindow);
  }
  engine.m_apModules.RemoveLast();
  engine.m_pUIDesktop = nullptr;
}

}  // namespace zbench

// The GL render module started on a main window of the given size, as the program starts it, and
// everything it made released again at the end of the benchmark.
#pragma once

#include "engine/glengine/zGlEngine.h"
#include "engine/render/glengine/zGlRenderModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zTexture.h"

#include <benchmark/benchmark.h>

namespace zbench {

class GlModuleWindow {
 public:
  GlModuleWindow(int width, int height) {
    m_engine.m_apModules.Append(&m_module);
    m_engine.m_oMainWindowRequest.m_iWidth = width;
    m_engine.m_oMainWindowRequest.m_iHeight = height;
    m_engine.CreateMainWindow();
    if (m_engine.GetMainGlWindow()) m_engine.GetMainGlWindow()->MakeCurrent();
  }
  ~GlModuleWindow() {
    m_module.ReleaseResources();
    m_module.Stop();
    m_engine.m_apModules.RemoveLast();
    zIEngineWindow* pMain = m_engine.m_pMainWindow;
    m_engine.m_apWindows.Clear();
    if (pMain) m_engine.DestroyWindow(pMain);
    zGetTextureManager().DestroyAll();
    zGetMaterialManager().DestroyAll();
  }
  GlModuleWindow(const GlModuleWindow&) = delete;
  GlModuleWindow& operator=(const GlModuleWindow&) = delete;

  // False, with the benchmark skipped, when no window opened.
  bool IsOpen(benchmark::State& state) {
    if (m_engine.GetMainGlWindow()) return true;
    state.SkipWithError("no window");
    return false;
  }
  // A new unnamed material, held by the handle.
  static zCMaterial* NewMaterial(zCResourceHandle& handle) {
    zGetMaterial(handle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    return zMaterialOf(handle);
  }

  zCGlRenderModule m_module;
  zGlEngine m_engine;
};

}  // namespace zbench

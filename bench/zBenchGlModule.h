// The GL render module started on a main window of the given size, as the program starts it, and
// everything it made released again at the end of the benchmark.
#pragma once

#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMeshBuffer.h"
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

// A grid of columns x rows quads (two triangles each) facing the viewer over (-width/2, -height/2)
// to (width/2, height/2), texture coordinates over the grid, every stream to be built.
inline void MakeGridBuffer(zCMeshBuffer& buffer, int columns, int rows, zFloat width, zFloat height) {
  zSTriangleMesh& mesh = buffer.m_oTriMesh;
  for (int y = 0; y <= rows; ++y)
    for (int x = 0; x <= columns; ++x) {
      zSVertex v;
      v.m_v3Position = zCVec3(zFloat(x) / columns * width - width * 0.5f, zFloat(y) / rows * height - height * 0.5f, 0.0f);
      v.m_v3Normal = zCVec3(0.0f, 0.0f, 1.0f);
      v.m_v2TexCoord = zCVec2(zFloat(x) / columns, zFloat(y) / rows);
      mesh.m_aVertices.Append(v);
    }
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      const zUInt32 a = zUInt32(y * (columns + 1) + x), b = a + 1, c = a + zUInt32(columns + 1), d = c + 1;
      zSTriangle t;
      t.m_uIndex0 = a, t.m_uIndex1 = b, t.m_uIndex2 = d;
      mesh.m_aTriangles.Append(t);
      t.m_uIndex0 = a, t.m_uIndex1 = d, t.m_uIndex2 = c;
      mesh.m_aTriangles.Append(t);
    }
  buffer.m_uDirtyStreams = 0xFFFFFFFFu;
}

}  // namespace zbench

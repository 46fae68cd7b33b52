#pragma once
// A data root of the test's own holding copies of files of the generated sample data root and all of
// its shaders, so that loading them (and cooking whatever is stale) writes only under the test's
// folder; the loaders a material needs for its texture and shader; and a window of the stock GL
// module looking down onto the run's plane, where the tests draw with those materials.

#include "common/files/zArchive.h"
#include "common/files/zResource.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zShader.h"
#include "engine/render/zTexture.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zRenderLayer.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zTestFolder.h"
#include "zTestGlWindow.h"

#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>

// Once the test's registry is built: materials, textures and shaders are found by class.
inline void zTestAddMaterialLoaders() {
  zAddResourceManagerAttribute(zGetMaterialManager());
  zAddResourceManagerAttribute(zGetTextureManager());
  zAddResourceManagerAttribute(zGetShaderManager());
}

class zCTestSampleRoot {
 public:
  // The files named (paths under the sample root) and every shader, the folder made the data root.
  explicit zCTestSampleRoot(std::initializer_list<const char*> files) {
    for (const char* file : files) Copy(file);
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZTEST_SOURCE_DIR) + "/VoidResources/shaders"))
      Copy("shaders/" + entry.path().filename().string());
    m_sPrevious = zGetDataRoot();
    zSetDataRoot(zCStringView::FromSz(m_oFolder.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
  }
  ~zCTestSampleRoot() {
    zDestroyAllArchives();
    zSetDataRoot(m_sPrevious);
  }
  zCTestSampleRoot(const zCTestSampleRoot&) = delete;
  zCTestSampleRoot& operator=(const zCTestSampleRoot&) = delete;

 private:
  void Copy(const std::string& relative) {
    const std::filesystem::path to = m_oFolder / relative;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::string(ZTEST_SOURCE_DIR) + "/VoidResources/" + relative, to);
  }

  zTestFolder m_oFolder;
  zCString m_sPrevious;
};

// The scene seen from the height straight above, its layer drawing opaque then blended objects. The
// scene is its own, or the graph given (a game scene's, say), which must outlive it.
struct zSTestTopDownGlScene {
  ::testing::AssertionResult Open(int iWidth, int iHeight, zFloat fHeight, zCSceneGraph* pGraph = nullptr) {
    m_iWidth = iWidth;
    m_iHeight = iHeight;
    if (pGraph) m_pGraph = pGraph;
    const ::testing::AssertionResult opened = zTestOpenGlWindow(m_oEngine, m_oModule, &m_oUi, iWidth, iHeight, &m_pView);
    if (!opened) return opened;
    zTestLookDownGlCamera(m_oCamera, fHeight);
    m_pGraph->m_pUpdateList = &m_pGraph->m_oUpdaters;
    zTestAddGlSceneLayer(*m_pView, *m_pGraph, m_oCamera)->AddTransparentPass();
    return opened;
  }
  void Draw() {
    m_pGraph->m_oRoot.UpdateTransforms(true);
    zRenderViewLayers(*m_pView->m_pLayers, *m_pView);
  }
  std::array<int, 3> PixelAt(zFloat x, zFloat z) const { return PixelAt(zCVec3(x, 0.0f, z)); }
  std::array<int, 3> PixelAt(const zCVec3& p) const { return zTestGlPixelAt(m_oCamera, m_iWidth, m_iHeight, p); }
  void Close() { zTestCloseRenderWindow(m_oEngine, m_oModule); }

  zIUIDesktop m_oUi;
  zCGlRenderModule m_oModule;
  zGlEngine m_oEngine;
  zCGfxView* m_pView = nullptr;
  zCCamera m_oCamera;
  zCSceneGraph m_oScene;
  zCSceneGraph* m_pGraph = &m_oScene;
  int m_iWidth = 0, m_iHeight = 0;
};

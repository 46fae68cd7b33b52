#pragma once
// A window of the stock untextured GL module whose view layer draws a kind run's scene graph seen
// from 20 above, with an opaque material made in memory for the test's meshes. Closing purges what
// the test's meshes left in the managers, lets the material go and closes the window; the test
// frees its ship (and the references it bound) before.

#include "engine/render/zMaterial.h"
#include "zTestGlWindow.h"
#include "zVhKindRun.h"

#include <gtest/gtest.h>

#include <array>

struct zSVhKindGlView {
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  explicit zSVhKindGlView(zSVhKindRun& run) : m_rRun(run) { zResetRenderSettings(); }
  zSVhKindGlView(const zSVhKindGlView&) = delete;
  zSVhKindGlView& operator=(const zSVhKindGlView&) = delete;
  ~zSVhKindGlView() {
    if (!m_bOpen) return;
    zGetGeometryManager().PurgeUnusedAll(false);
    zGetMeshManager().PurgeUnusedAll(false);
    zGetMeshBufferManager().PurgeUnusedAll(false);
    m_rMaterial.Release();
    zTestCloseRenderWindow(m_oEngine, m_oModule);
  }

  // The window, the camera, the layer over the run's scene and the material (named as asked).
  ::testing::AssertionResult Open(const zCStringView& materialName) {
    ::testing::AssertionResult opened = zTestOpenGlWindow(m_oEngine, m_oModule, &m_oUi, kWidth, kHeight, &m_pView);
    if (!opened) return opened;
    m_bOpen = true;
    zTestLookDownGlCamera(m_oCamera, 20.0f);
    zCSceneGraph& graph = m_rRun.scene.m_oSceneGraph;
    graph.m_pUpdateList = &graph.m_oUpdaters;
    zTestAddGlSceneLayer(*m_pView, graph, m_oCamera);
    zGetMaterial(m_rMaterial.GetHandle(), zCResourceRef(">DYN"_zl, materialName, zCMaterial::GetStaticMetaClass()));
    m_rMaterial.Peek()->m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
    return opened;
  }
  // The scene's transforms brought up to date, then its layers drawn.
  void Draw() {
    m_rRun.scene.m_oSceneGraph.m_oRoot.UpdateTransforms(true);
    zRenderViewLayers(*m_pView->m_pLayers, *m_pView);
  }
  std::array<int, 3> At(const zCVec3& p) const { return zTestGlPixelAt(m_oCamera, kWidth, kHeight, p); }

  zSVhKindRun& m_rRun;
  zCTestNoDesktop m_oUi;
  zCUntexturedGlModule m_oModule;
  zGlEngine m_oEngine;
  zCGfxView* m_pView = nullptr;
  zCCamera m_oCamera;
  zCTResourceRef<zCMaterial> m_rMaterial;
  bool m_bOpen = false;
};

// A manual mesh drawn by the stock GL module through a view layer: an arc built between two radii
// and seen from above colours its ring and leaves its centre alone.
#include "game/hud/zVhManualMesh.h"

#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;

TEST(zVhManualMeshGl, AnArcSeenFromAboveColoursItsRingAndNotItsCentre) {
  zResetRenderSettings();
  zIUIDesktop ui;
  zCUntexturedGlModule module;
  zGlEngine engine;
  zCGfxView* view = nullptr;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, &ui, kViewWidth, kViewHeight, &view));
  // Straight down onto the plane y = 0, +z up on the screen.
  zCCamera camera;
  zTestLookDownGlCamera(camera, 10.0f);
  zCSceneGraph scene;
  scene.m_pUpdateList = &scene.m_oUpdaters;
  zTestAddGlSceneLayer(*view, scene, camera);

  zCTResourceRef<zCMaterial> material;
  zGetMaterial(material.GetHandle(), zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  material.Peek()->m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
  auto* node = new zCBasic3dGraphNode();
  node->AttachTo(&scene.m_oRoot);
  {
    zCVhManualMesh mesh;
    ASSERT_TRUE(mesh.Create(node, material, "RangeArc"_zl));
    const zFloat turn = 2.0f * std::numbers::pi_v<zFloat>;
    mesh.BuildArcBetween(zCVec3(0, 0, 0), 2.0f, 3.0f, 0.0f, turn * 0.49f, 1, 0, 0, 0, zCColor(0, 1, 0.9294f, 1));
    mesh.BuildArcBetween(zCVec3(0, 0, 0), 2.0f, 3.0f, turn * 0.5f, turn * 0.99f, 1, 0, 0, 0, zCColor(0, 1, 0.9294f, 1));
    scene.m_oRoot.UpdateTransforms(true);
    zRenderViewLayers(*view->m_pLayers, *view);
    EXPECT_EQ(module.m_iDraws, 1);
    const std::array<int, 3> clear{0, 0, 0};
    const auto at = [&](zFloat x, zFloat z) { return zTestGlPixelAt(camera, kViewWidth, kViewHeight, zCVec3(x, 0, z)); };
    // The second build replaced the first: the half from pi round to 2 pi is drawn, the other not.
    EXPECT_NE(at(0.0f, -2.5f), clear) << "on the ring, at angle pi";
    EXPECT_NE(at(-2.5f, 0.0f), clear) << "on the ring, at angle 3 pi / 2";
    EXPECT_EQ(at(2.5f, 0.0f), clear) << "the first build's half is gone";
    EXPECT_EQ(at(0.0f, 0.0f), clear) << "the centre";
    EXPECT_EQ(at(-1.0f, -1.0f), clear) << "inside the inner radius";
    EXPECT_EQ(at(-3.5f, -3.5f), clear) << "outside the outer radius";
  }
  delete node;
  // What the mesh made goes before its material: the geometry holds the mesh, the mesh its buffer.
  zGetGeometryManager().PurgeUnusedAll(false);
  zGetMeshManager().PurgeUnusedAll(false);
  zGetMeshBufferManager().PurgeUnusedAll(false);
  material.Release();
  zTestCloseRenderWindow(engine, module);
}

}  // namespace

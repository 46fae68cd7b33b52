/*
 * Draws the layers of a view into a real 160 by 120 GL window and reads the pixels back. The
 * fixture opens the window with a counting render module and hangs quads, each with its own mesh
 * and material, on nodes of a scene. Frame() updates the transforms of both scenes and renders the
 * view's layers; an object hands its record to the layer in SubmitTo(), and what passes the
 * culling and finds its pass arrives at DrawItem(), which counts it per mesh buffer. The tests
 * compare the pixel under a world point, found through the same camera, with a colour worked out
 * by hand.
 */
#include "engine/glengine/zGlEngine.h"

#include "engine/app/zRecordingStates.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/render/zMesh.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>

namespace {

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;

// The stock GL module with its draws counted per mesh buffer. The test materials have no shader,
// so it draws them as immediate triangles in their vertex colours under the world matrix, skinned
// on the processor when the record carries a pose. Its fixed-function path binds no texture and
// would modulate by whatever the last draw left bound; these materials have none.
class zCCountingGlModule : public zCGlRenderModule {
 public:
  // Counts before drawing, keyed by the buffer's address. Reading the map with operator[] yields 0
  // for a buffer that was never drawn, which is how the tests see that an object was culled. The
  // counts are not reset, so they add up over the frames of a test.
  void DrawItem(const zSRenderItem& item, zCGfxView* view, zSRenderObjectState& state) override {
    ++m_mDraws[item.m_pMeshBuffer];
    glBindTexture(GL_TEXTURE_2D, 0);
    zCGlRenderModule::DrawItem(item, view, state);
  }
  std::map<const zCMeshBuffer*, int> m_mDraws;
};

// A flat quad of one colour on its node, drawn with its material.
class zCQuadObject : public zI3dObject {
 public:
  zCQuadObject(const zCVec3& min, const zCVec3& max, const zCColor& color, zUInt32 alphaMode) {
    // Two triangles at the quad's depth (min z); a flat box would draw every pixel twice.
    zSTriangleMesh& mesh = m_oBuffer.m_oTriMesh;
    const zFloat z = min.m_fZ;
    for (const zCVec3& p : {zCVec3(min.m_fX, min.m_fY, z), zCVec3(max.m_fX, min.m_fY, z), zCVec3(max.m_fX, max.m_fY, z),
                            zCVec3(min.m_fX, max.m_fY, z)}) {
      zSVertex& v = mesh.m_aVertices.AppendDefault();
      v.m_v3Position = p;
      v.m_oColor = color;
    }
    mesh.m_aTriangles.Append(zSTriangle{0, 1, 2});
    mesh.m_aTriangles.Append(zSTriangle{0, 2, 3});
    m_oBox = zCBox3(min, max);
    m_oMaterial.m_eAlphaMode = alphaMode;
    m_oMaterial.m_eFaceCulling = 0;
  }
  // The record points at this object's own buffer and material, so a test can look up m_mDraws
  // with &quad->m_oBuffer and change the material before a frame; the object has to outlive the
  // frame that draws it.
  void SubmitTo(zCViewRenderLayer& layer, zI3dGraphNode& node) override {
    zSRenderItem item;
    zBuildMeshPartItem(layer, node, *this, &m_oBuffer, &m_oMaterial, item);
    layer.SubmitObject(item, &node.m_oRenderRegistration);
  }
  zCMeshBuffer m_oBuffer;
  zCMaterial m_oMaterial;
};

void ExpectNear(const std::array<int, 3>& got, const std::array<int, 3>& want, const char* what) {
  // Two steps of slack cover rounding: half intensity is 127.5 and may be stored as 127 or 128.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 2) << what << " channel " << i;
}

class zViewLayersGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings are global and a test may switch one, such as culling; resetting here and in
    // TearDown() keeps that from reaching other tests.
    zResetRenderSettings();
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_ui, kViewWidth, kViewHeight, &m_pView));
    zTestAimGlCamera(m_oCamera);
  }
  void TearDown() override {
    // Deleting a node takes it out of its parent, so the first child is deleted until none is
    // left. The nodes go while the window is still open.
    for (zCSceneGraph* graph : {&m_oScene, &m_oBackScene})
      while (graph->m_oRoot.GetChildCount() != 0) delete graph->m_oRoot.GetChild(0);
    zTestCloseGlWindow(m_engine, m_module);
    zResetRenderSettings();
  }

  // The caller must sort the layers afterwards, before the first frame. The layer is built in
  // zAlloc() memory and handed to the view's layer set; the fixture does not free it. It starts
  // with an opaque black clear colour, so light in a pixel comes from something drawn.
  zCViewRenderLayer* AddViewLayer(const zCStringView& name, zCSceneGraph& scene) {
    auto* layer = ::new (zAlloc(sizeof(zCViewRenderLayer))) zCViewRenderLayer();
    layer->m_sName = name;
    layer->AddOpaquePass();
    layer->AddTransparentPass();
    layer->AddAdditivePass();
    layer->m_pScene = &scene;
    layer->m_pCamera = &m_oCamera;
    layer->m_bUseOwnClearColor = 1;
    layer->m_cClearColor = zCColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_pView->m_pLayers->AddLayer(layer);
    return layer;
  }
  zCQuadObject* AddQuad(zCSceneGraph& scene, const zCVec3& min, const zCVec3& max, const zCColor& color,
                        zUInt32 alphaMode) {
    auto* node = new zCBasic3dGraphNode();
    node->AttachTo(&scene.m_oRoot);
    auto* quad = new zCQuadObject(min, max, color, alphaMode);
    node->AddObject(quad);
    return quad;
  }
  // The window pixel under a world point, through the camera.
  std::array<int, 3> PixelAt(const zCVec3& p) {
    zCMatrix4 vp;
    m_oCamera.GetViewProjection(kViewWidth, kViewHeight, vp);
    const zFloat* m = vp.value;
    // Points are row vectors, so x, y and w are the dot products with columns 0, 1 and 3, and the
    // translation sits in elements 12 to 15. Dividing by w gives -1 to 1, which is mapped to the
    // window: x / w = 0 becomes pixel 80, y / w = 0 pixel 60. The point must lie in front of the
    // camera, where w is positive.
    const zFloat x = p.m_fX * m[0] + p.m_fY * m[4] + p.m_fZ * m[8] + m[12];
    const zFloat y = p.m_fX * m[1] + p.m_fY * m[5] + p.m_fZ * m[9] + m[13];
    const zFloat w = p.m_fX * m[3] + p.m_fY * m[7] + p.m_fZ * m[11] + m[15];
    return zTestGlPixel(int((x / w + 1.0f) * 0.5f * kViewWidth), int((y / w + 1.0f) * 0.5f * kViewHeight));
  }
  void Frame() {
    m_oScene.m_oRoot.UpdateTransforms(false);
    m_oBackScene.m_oRoot.UpdateTransforms(false);
    zRenderViewLayers(*m_pView->m_pLayers, *m_pView);
  }

  zIUIDesktop m_ui;
  zCCountingGlModule m_module;
  zGlEngine m_engine;
  zCGfxView* m_pView = nullptr;
  zCCamera m_oCamera;
  zCSceneGraph m_oScene;
  zCSceneGraph m_oBackScene;
};

}  // namespace

TEST_F(zViewLayersGl, TheStandardPassesDrawOpaqueBlendedAndAdditiveQuads) {
  zCViewRenderLayer* layer = AddViewLayer("scene"_zl, m_oScene);
  m_pView->m_pLayers->SortLayers();
  AddQuad(m_oScene, zCVec3(-1.0f, -1.0f, 0.0f), zCVec3(1.0f, 1.0f, 0.0f), zCColor(1.0f, 0.0f, 0.0f, 1.0f),
          zMATERIAL_ALPHA_OPAQUE);
  // Submitted before the red quad it covers: the passes, not the order of the scene, decide.
  AddQuad(m_oScene, zCVec3(0.0f, -1.0f, 1.0f), zCVec3(2.0f, 1.0f, 1.0f), zCColor(0.0f, 1.0f, 0.0f, 0.5f),
          zMATERIAL_ALPHA_BLEND);
  AddQuad(m_oScene, zCVec3(-3.0f, -1.0f, 0.0f), zCVec3(-2.0f, 1.0f, 0.0f), zCColor(0.0f, 0.0f, 1.0f, 1.0f),
          zMATERIAL_ALPHA_ADDITIVE);
  zCQuadObject* outside = AddQuad(m_oScene, zCVec3(200.0f, -1.0f, 0.0f), zCVec3(201.0f, 1.0f, 0.0f),
                                  zCColor(1.0f, 1.0f, 1.0f, 1.0f), zMATERIAL_ALPHA_OPAQUE);
  // Each probe lies on the plane of the quad it tests, because the perspective shifts points of
  // other depths. Half of green over red gives 0.5 * 255 = 127.5 in both channels; over black
  // green alone keeps its half; blue added to black stays 255.
  Frame();
  ExpectNear(PixelAt(zCVec3(-0.5f, 0.0f, 0.0f)), {255, 0, 0}, "opaque red");
  ExpectNear(PixelAt(zCVec3(0.5f, 0.0f, 1.0f)), {128, 128, 0}, "green blended over red");
  ExpectNear(PixelAt(zCVec3(1.5f, 0.0f, 1.0f)), {0, 128, 0}, "green blended over the clear colour");
  ExpectNear(PixelAt(zCVec3(-2.5f, 0.0f, 0.0f)), {0, 0, 255}, "additive blue");
  ExpectNear(PixelAt(zCVec3(-5.0f, 2.5f, 0.0f)), {0, 0, 0}, "the clear colour");
  EXPECT_EQ(m_module.m_mDraws[&outside->m_oBuffer], 0) << "outside the frustum";
  EXPECT_EQ(layer->m_uSubmitted, 4u) << "the walk offers every enabled object";

  // The quad at x = 200 was offered but not drawn in the first frame; with culling off the second
  // frame draws it, so its total goes from 0 to 1.
  g_oRenderSettings.m_bCullingEnabled = 0;
  Frame();
  EXPECT_EQ(m_module.m_mDraws[&outside->m_oBuffer], 1) << "culling off";
}

TEST_F(zViewLayersGl, AMaterialForcedIntoAnotherLayersPassIsNotDrawnByThisOne) {
  AddViewLayer("scene"_zl, m_oScene);
  zCViewRenderLayer* other = AddViewLayer("other"_zl, m_oBackScene);
  // The other layer keeps the colour already in the window. Were it to clear to black, it could
  // wipe a red quad drawn by mistake and the pixel check would still pass.
  other->m_bKeepColor = 1;
  m_pView->m_pLayers->SortLayers();
  zCQuadObject* forced = AddQuad(m_oScene, zCVec3(-1.0f, -1.0f, 0.0f), zCVec3(1.0f, 1.0f, 0.0f),
                                 zCColor(1.0f, 0.0f, 0.0f, 1.0f), zMATERIAL_ALPHA_OPAQUE);
  // The named pass belongs to the layer that draws the empty back scene, so the quad is offered to
  // a layer that must refuse it and is never offered to the other.
  forced->m_oMaterial.SetForceRenderPassName("other.Opaque"_zl);
  Frame();
  ExpectNear(PixelAt(zCVec3(0.0f, 0.0f, 0.0f)), {0, 0, 0}, "nothing drawn");
  EXPECT_EQ(m_module.m_mDraws[&forced->m_oBuffer], 0);
}

TEST_F(zViewLayersGl, ASecondLayerKeepingColourAndDepthDrawsOverTheFirst) {
  zCViewRenderLayer* back = AddViewLayer("backScene"_zl, m_oBackScene);
  zCViewRenderLayer* front = AddViewLayer("scene"_zl, m_oScene);
  // Without these two the front layer would clear away the red quad and its depth, and the checks
  // on the kept colour and the hidden green quad would fail.
  front->m_bKeepColor = 1;
  front->m_bKeepDepth = 1;
  front->m_bOutput = 1;
  front->m_apInputs.Append(back);
  m_pView->m_pLayers->SortLayers();
  AddQuad(m_oBackScene, zCVec3(-2.0f, -1.0f, 0.0f), zCVec3(2.0f, 1.0f, 0.0f), zCColor(1.0f, 0.0f, 0.0f, 1.0f),
          zMATERIAL_ALPHA_OPAQUE);
  // In front of the red quad on the left, behind it on the right: the kept depth decides.
  AddQuad(m_oScene, zCVec3(-3.0f, -0.5f, 1.0f), zCVec3(-1.0f, 0.5f, 1.0f), zCColor(0.0f, 0.0f, 1.0f, 1.0f),
          zMATERIAL_ALPHA_OPAQUE);
  AddQuad(m_oScene, zCVec3(1.0f, -0.5f, -1.0f), zCVec3(3.0f, 0.5f, -1.0f), zCColor(0.0f, 1.0f, 0.0f, 1.0f),
          zMATERIAL_ALPHA_OPAQUE);
  Frame();
  // Blue at z = 1 is nearer than red at z = 0, green at z = -1 is farther. Green therefore shows
  // only past the red quad's edge at x = 2; the probe at 2.8 leaves room for the perspective
  // between the two depths.
  ExpectNear(PixelAt(zCVec3(-1.5f, 0.0f, 1.0f)), {0, 0, 255}, "over the back layer");
  ExpectNear(PixelAt(zCVec3(0.0f, 0.0f, 0.0f)), {255, 0, 0}, "the back layer kept");
  ExpectNear(PixelAt(zCVec3(1.5f, 0.0f, 0.0f)), {255, 0, 0}, "hidden by the kept depth");
  ExpectNear(PixelAt(zCVec3(2.8f, 0.0f, -1.0f)), {0, 255, 0}, "beside the back layer's quad");
}

TEST_F(zViewLayersGl, TheMainViewsLayersAreTheWindowEnginesDefault) {
  // Without a renderer of its own the window draws the main view's layers for every game.
  zCViewRenderLayer* layer = AddViewLayer("scene"_zl, m_oScene);
  // Without a scene the layer has nothing to draw and its clear alone colours the window: 0.2, 0.4
  // and 0.6 give 51, 102 and 153.
  layer->m_pScene = nullptr;
  layer->m_cClearColor = zCColor(0.2f, 0.4f, 0.6f, 1.0f);
  m_pView->m_pLayers->SortLayers();
  zCRecordingGame game;
  m_engine.m_apGames.Append(&game);
  zRenderGlWindow(m_engine, *m_engine.GetMainGlWindow());
  m_engine.m_apGames.RemoveLast();
  ExpectNear(zTestGlPixel(5, 5), {51, 102, 153}, "the layer's clear colour");
}

// A green square skinned wholly to the one bone of its skeleton; the animation moves that bone by
// 2 units along x over a second.
TEST_F(zViewLayersGl, AnAnimatedObjectShowsItsBindPoseThenFollowsItsPlayingBone) {
  AddViewLayer("scene"_zl, m_oScene);
  m_pView->m_pLayers->SortLayers();
  m_oScene.m_pUpdateList = &m_oScene.m_oUpdaters;
  zCSkeleton skeleton;
  // One name ties the parts together: the skeleton's bone and its skin id, the mesh's bone list
  // and the animation's track all say "bone".
  zCBone& bone = skeleton.AddBone("bone"_zl);
  bone.m_sSkinId = "bone"_zl;
  skeleton.Rebuild();
  zCMeshBuffer buffer;
  zSTriangleMesh& mesh = buffer.m_oTriMesh;
  for (const zCVec3& p : {zCVec3(-0.5f, -0.5f, 0.0f), zCVec3(0.5f, -0.5f, 0.0f), zCVec3(0.5f, 0.5f, 0.0f),
                          zCVec3(-0.5f, 0.5f, 0.0f)}) {
    zSVertex& v = mesh.m_aVertices.AppendDefault();
    v.m_v3Position = p;
    v.m_oColor = zCColor(0.0f, 1.0f, 0.0f, 1.0f);
    v.m_aSkinWeights[0] = 1.0f;
  }
  mesh.m_aTriangles.Append(zSTriangle{0, 1, 2});
  mesh.m_aTriangles.Append(zSTriangle{0, 2, 3});
  mesh.m_asBoneNames.Append(zCString("bone"_zl));
  // The corners lie sqrt(0.5 * 0.5 + 0.5 * 0.5) = 0.707 from the bone at the origin, so 0.75
  // covers them.
  buffer.m_fMaxDistanceBoneToVx = 0.75f;
  zCMaterial material;
  material.m_eFaceCulling = 0;
  zCMesh part;
  part.m_hMeshBuffer = &buffer;
  part.m_hMaterial = &material;
  zCGeometry geometry;
  geometry.m_hSkeleton = &skeleton;
  geometry.m_vMeshes.AppendDefault() = &part;
  geometry.m_oBox = zCBox3(-0.5f, -0.5f, 0.0f, 0.5f, 0.5f, 0.0f);
  zCTResourceRef<zCGeometry> ref;
  ref.GetHandle() = &geometry;
  zCAnimation animation;
  zCAnimationTrack& track = animation.m_vAnimTracks.Append(zCAnimationTrack());
  track.m_sTrackName = "bone"_zl;
  track.m_vKeyTimes.Append(0.0f);
  track.m_vKeyTimes.Append(1.0f);
  track.m_vKeys.Append(zSBonePose{zCQuaternion::Identity, zCVec3(0.0f, 0.0f, 0.0f)});
  track.m_vKeys.Append(zSBonePose{zCQuaternion::Identity, zCVec3(2.0f, 0.0f, 0.0f)});
  animation.m_fDuration = 1.0f;

  auto* node = new zCBasic3dGraphNode();
  node->AttachTo(&m_oScene.m_oRoot);
  auto* object = new zCAnimGraphic3dObject();
  object->AddGeometry(ref);
  node->AddObject(object);

  const std::array<int, 3> green{0, 255, 0}, black{0, 0, 0};
  const zSTimePair step{1.0f, 1.0f};
  m_oScene.Update(&step);  // nothing plays: the bind pose
  Frame();
  ExpectNear(PixelAt(zCVec3(0.0f, 0.0f, 0.0f)), green, "the bind pose at the origin");
  ExpectNear(PixelAt(zCVec3(2.0f, 0.0f, 0.0f)), black, "nothing at x = 2 yet");

  object->Play(&animation, false);
  // A step of a millionth moves the bone by 0.000002 units, so the first key's pose is still seen.
  // The full step then reaches the last key: the square spans x = 1.5 to 2.5 and the origin is
  // bare.
  const zSTimePair start{1e-6f, 0.0f};
  m_oScene.Update(&start);
  Frame();
  ExpectNear(PixelAt(zCVec3(0.0f, 0.0f, 0.0f)), green, "t = 0");
  m_oScene.Update(&step);
  Frame();
  ExpectNear(PixelAt(zCVec3(2.0f, 0.0f, 0.0f)), green, "t = 1: moved by 2");
  ExpectNear(PixelAt(zCVec3(0.0f, 0.0f, 0.0f)), black, "t = 1: gone from the origin");

  // The node is deleted here and not left to TearDown(), which runs when the geometry and the
  // animation on this stack are gone. The handles then let go of the stack objects while these
  // still live.
  delete node;
  ref.Release();
  geometry.m_vMeshes.Clear();
  geometry.m_hSkeleton.Release();
  part.m_hMeshBuffer.Release();
  part.m_hMaterial.Release();
}

// The colour a view clears to, read back from the window before the swap.
TEST_F(zViewLayersGl, TheClearColourIsTheLayersOwnElseTheEnabledFogsElseTheCamerasBackground) {
  // The fog stays enabled in the first case to show that the layer's own colour beats it. The
  // layer keeps its own colour in the other two as well; there the flag alone turns it off.
  struct Case {
    const char* what;
    bool own;
    bool fog;
    std::array<int, 3> want;
  } const cases[] = {
      {"its own colour before the fog's", true, true, {51, 102, 153}},
      {"the enabled fog's colour", false, true, {255, 0, 0}},
      {"the camera's background", false, false, {0, 0, 255}},
  };
  zCViewRenderLayer* layer = AddViewLayer("scene"_zl, m_oScene);
  m_pView->m_pLayers->SortLayers();
  layer->m_cClearColor = zCColor(0.2f, 0.4f, 0.6f, 1.0f);
  m_oCamera.m_oFogSettings.m_cColor = zCColor(1.0f, 0.0f, 0.0f, 1.0f);
  m_oCamera.m_oFogSettings.m_fFar = 100.0f;
  m_oCamera.m_oClearSettings.m_cClearColor = zCColor(0.0f, 0.0f, 1.0f, 1.0f);
  for (const Case& c : cases) {
    layer->m_bUseOwnClearColor = c.own ? 1 : 0;
    m_oCamera.m_oFogSettings.m_bEnabled = c.fog;
    Frame();
    ExpectNear(zTestGlPixel(5, 5), c.want, c.what);
    ExpectNear(zTestGlPixel(kViewWidth / 2, kViewHeight / 2), c.want, c.what);
  }
}

TEST_F(zViewLayersGl, ACullingCameraCullsButTheViewAndItsClearColourStayTheCameras) {
  zCViewRenderLayer* layer = AddViewLayer("scene"_zl, m_oScene);
  layer->m_bUseOwnClearColor = 0;
  m_pView->m_pLayers->SortLayers();
  m_oCamera.m_oClearSettings.m_cClearColor = zCColor(0.0f, 0.0f, 1.0f, 1.0f);
  // Looks at a spot far to the right of what the camera sees, against another background.
  zCCamera culling;
  zTestAimGlCamera(culling);
  culling.m_v3Position = zCVec3(100.0f, 0.0f, 10.0f);
  culling.LookAt(zCVec3(100.0f, 0.0f, 0.0f), true);
  // Yellow differs from the camera's blue in all three channels, so a clear taken from the wrong
  // camera would show.
  culling.m_oClearSettings.m_cClearColor = zCColor(1.0f, 1.0f, 0.0f, 1.0f);
  layer->m_pCullingCamera = &culling;
  zCQuadObject* seen = AddQuad(m_oScene, zCVec3(-1.0f, -1.0f, 0.0f), zCVec3(1.0f, 1.0f, 0.0f),
                               zCColor(1.0f, 0.0f, 0.0f, 1.0f), zMATERIAL_ALPHA_OPAQUE);
  zCQuadObject* away = AddQuad(m_oScene, zCVec3(99.0f, -1.0f, 0.0f), zCVec3(101.0f, 1.0f, 0.0f),
                               zCColor(0.0f, 1.0f, 0.0f, 1.0f), zMATERIAL_ALPHA_OPAQUE);
  Frame();
  EXPECT_EQ(m_module.m_mDraws[&seen->m_oBuffer], 0) << "outside the culling camera's frustum";
  EXPECT_EQ(m_module.m_mDraws[&away->m_oBuffer], 1) << "inside it, though off the screen";
  ExpectNear(PixelAt(zCVec3(0.0f, 0.0f, 0.0f)), {0, 0, 255}, "the camera's background");
  zCMatrix4 view;
  m_oCamera.GetViewMatrix(view);
  EXPECT_TRUE(layer->m_mView == view);
  zCFrustum frustum;
  culling.GetFrustum(kViewWidth, kViewHeight, frustum);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(layer->m_oFrustum.m_aPlanes[i].m_v3Normal, frustum.m_aPlanes[i].m_v3Normal) << "plane " << i;
    EXPECT_EQ(layer->m_oFrustum.m_aPlanes[i].m_fDistance, frustum.m_aPlanes[i].m_fDistance) << "plane " << i;
  }

  layer->m_pCullingCamera = nullptr;
  Frame();
  EXPECT_EQ(m_module.m_mDraws[&seen->m_oBuffer], 1) << "the camera culls again";
  ExpectNear(PixelAt(zCVec3(0.0f, 0.0f, 0.0f)), {255, 0, 0}, "drawn");
}

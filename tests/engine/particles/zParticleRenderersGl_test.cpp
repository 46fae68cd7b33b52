// Particle renderers drawn by the stock GL module through a view layer, read back from the window:
// the billboards of a burst cover the pixels about the emitter and no others, and are gone once
// their particles die; the mesh renderer's cubes take each particle's colour through the shader
// parameter it maps.

#include "engine/particles/zMeshParticleRenderer.h"
#include "engine/particles/zParticleRenderers.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zShader.h"
#include "zTestFolder.h"
#include "zTestResources.h"

#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/particles/zParticleEmitterKinds.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/particles/zVisualEffect.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zTestGlWindow.h"
#include "zTestParticleKinds.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The window is opened at this size and PixelAt maps world points with the same two numbers; if
// they differed, the probes would read the wrong pixels.
constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;

void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_TEST_PARTICLE_ROWS,
      Z_TEST_PARTICLE_RENDERER_ROWS,
      Z_META_ANNOUNCE(zCFloatInterval),
      Z_META_ANNOUNCE(zCRenderTarget),
      Z_META_ANNOUNCE(zCGfxView),
      Z_META_ANNOUNCE(zIRenderModule),
      Z_META_ANNOUNCE(zCGlRenderModule),
      Z_META_ANNOUNCE(zC3dParticleEmitterPoint),
      Z_META_ANNOUNCE(zC3dParticleEmitterPointSettings),
      Z_META_ANNOUNCE(zIVisualEffect),
      Z_META_ANNOUNCE(zIVisualEffectSetting),
      Z_META_ANNOUNCE(zCVisualEffectParticle),
      Z_META_ANNOUNCE(zCVisualEffectParticleSetting),
      Z_META_ANNOUNCE(zI3dGraphNode),
      Z_META_ANNOUNCE(zCMatrix3dGraphNode),
  };
  // The three managers get their attribute only when the build reports true; otherwise the
  // function leaves them as they are.
  if (!zBuildTestRegistry(kRows)) return;
  zAddResourceManagerAttribute(zGetShaderManager());
  zAddResourceManagerAttribute(zGetGeometryManager());
  zAddResourceManagerAttribute(zGetMaterialManager());
}

// Reads in binary, so line endings survive the copy. A file that cannot be opened gives an empty
// string and no error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Appends the square a-b-c-d as two triangles.
void AddQuad(zSTriangleMesh& mesh, const zCVec3& a, const zCVec3& b, const zCVec3& c, const zCVec3& d) {
  // Indices count from the vertices already in the mesh. For the second quad base is 4, which
  // gives the triangles 4-5-6 and 4-6-7.
  const zUInt base = mesh.m_aVertices.GetCount();
  for (const zCVec3& p : {a, b, c, d}) mesh.m_aVertices.AppendDefault().m_v3Position = p;
  mesh.m_aTriangles.Append(zSTriangle{base, base + 1, base + 2});
  mesh.m_aTriangles.Append(zSTriangle{base, base + 2, base + 3});
}

}  // namespace

// Draws real frames and checks single pixels. SetUp fills a temporary data root with shaders,
// opens the GL window and adds one view layer that shows m_oScene through m_oCamera. A test then
// hangs nodes with particle objects under the scene root, calls Draw and reads colours back with
// PixelAt. TearDown deletes the nodes and releases the texture before it closes the window, and
// puts the previous data root back last.
class zParticleRenderersGl : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildRegistry();
    // The particle shader as the program ships it, and a test shader that paints the colour it is
    // given.
    std::filesystem::create_directories(m_oRoot / "shaders");
    // The shader folder has to be complete before zScanArchiveFolders runs below.
    zTestFolder::Write(m_oRoot / "shaders/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    for (const char* name : {"particle.gl.vx", "particle.gl.px", "particle.cg.px"})
      zTestFolder::Write(m_oRoot / (std::string("shaders/") + name),
                         ReadFile(std::string(ZTEST_SOURCE_DIR "/src/engine/glrender/shaders/") + name));
    // This file holds nothing but a comment; the code that paints is in the two GL files below.
    zTestFolder::Write(m_oRoot / "shaders/meshcolour.cg.px", "// the Cg program\n");
    zTestFolder::Write(m_oRoot / "shaders/meshcolour.gl.vx",
                       "#version 120\nattribute vec3 vPosition;\nuniform mat4 modelViewProj;\n"
                       "void main() { gl_Position = modelViewProj * vec4(vPosition, 1.0); }\n");
    // Writes the uniform out unchanged, with no light or texture, so a pixel can be compared
    // exactly with a particle's colour.
    zTestFolder::Write(m_oRoot / "shaders/meshcolour.gl.px",
                       "#version 120\nuniform vec4 u_Color;\nvoid main() { gl_FragColor = u_Color; }\n");
    // The data root is global to the program, so the old one is kept for TearDown to restore.
    m_sPreviousRoot = zGetDataRoot();
    zSetDataRoot(zCStringView::FromSz(m_oRoot.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
    zResetRenderSettings();
    // Restarts the random sequences of the emitter kinds, so the births, and with them the pixels
    // covered, do not depend on the tests run before.
    zResetParticleEmitterKindRandoms();
    // A failure here ends SetUp and skips the test body, but TearDown still runs.
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_ui, kViewWidth, kViewHeight, &m_pView));
    zTestAimGlCamera(m_oCamera);
    // Gives the scene its list of updaters, which the visual effect test runs to advance its
    // emitter.
    m_oScene.m_pUpdateList = &m_oScene.m_oUpdaters;
    // Placement new on memory from zAlloc. The layer goes to the view's layer list, and the
    // fixture does not free it.
    auto* layer = ::new (zAlloc(sizeof(zCViewRenderLayer))) zCViewRenderLayer();
    layer->m_sName = "scene"_zl;
    layer->AddOpaquePass();
    layer->AddAdditivePass();
    layer->m_pScene = &m_oScene;
    layer->m_pCamera = &m_oCamera;
    // Clears to black, so a pixel of 0, 0, 0 means that nothing was drawn there.
    layer->m_bUseOwnClearColor = 1;
    layer->m_cClearColor = zCColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_pView->m_pLayers->AddLayer(layer);
    m_pView->m_pLayers->SortLayers();
  }
  void TearDown() override {
    while (m_oScene.m_oRoot.GetChildCount() != 0) delete m_oScene.m_oRoot.GetChild(0);
    // Released while the GL window is still open, since the texture was made in it.
    m_hTexture.Release();
    zTestCloseGlWindow(m_engine, m_module);
    zResetRenderSettings();
    zTestResetResources();
    zSetDataRoot(m_sPreviousRoot);
  }

  void Draw() {
    // Brings the world transforms up to date first, so nodes attached or moved since the last
    // frame are drawn in their current place.
    m_oScene.m_oRoot.UpdateTransforms(false);
    zRenderViewLayers(*m_pView->m_pLayers, *m_pView);
  }
  // Uses the camera the layer draws with, so a world point leads to the pixel where the scene
  // shows it.
  std::array<int, 3> PixelAt(const zCVec3& p) { return zTestGlPixelAt(m_oCamera, kViewWidth, kViewHeight, p); }

  zIUIDesktop m_ui;
  zCGlRenderModule m_module;
  zGlEngine m_engine;
  zCGfxView* m_pView = nullptr;
  zCCamera m_oCamera;
  zCSceneGraph m_oScene;
  zCResourceHandle m_hTexture;
  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
};

TEST_F(zParticleRenderersGl, ABurstOfBillboardsCoversThePixelsAboutTheEmitterUntilItsParticlesDie) {
  zC3dParticleEffectSetting settings;
  zC3dParticleEmitterPointSettings point;
  point.m_uEmissionBatch = 50;
  point.m_fRandomRadius = 1.0f;
  // Equal ends leave no spread: each particle lives exactly 0.5 s, and one step can end them all.
  point.m_oLifeTime = zCFloatInterval{0.5f, 0.5f};
  settings.m_oEmitSettings.AddSettings(&point);
  zI3dBillboardParticleRendererSettings billboard;
  settings.m_oRenderSettings.AddSettings(&billboard);

  auto* node = new zCBasic3dGraphNode();
  node->AttachTo(&m_oScene.m_oRoot);
  zCParticlesEmitter3dObject* object = zNewParticlesEmitter3dObject();
  object->m_oEffect.Attach(settings);
  node->AddObject(object);
  // A single white texel, so the texture itself darkens nothing and a covered pixel differs from
  // the black background.
  zTestMakeGlTexture(m_hTexture, 1, 1, {0xFFFFFFFFu});
  object->SetTexture(m_hTexture);
  object->EmitBurst({});
  ASSERT_EQ(object->GetLivingCount(), 50u);
  // The burst came outside Update, so the bounds are refreshed by hand before drawing.
  object->UpdateBounds();
  Draw();

  // Births fill the cube of half side 1 about the origin; each billboard reaches half a unit
  // further, and the nearest ones are seen a tenth larger.
  const std::array<int, 3> clear{0, 0, 0};
  const zCVec3 inside[] = {zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.3f, 0.3f, 0.0f), zCVec3(-0.3f, 0.2f, 0.0f)};
  // The billboards reach 1 + 0.5 = 1.5 units from the origin along an axis, or about 1.65 with the
  // enlargement of the nearest, so points at 2 and 2.5 stay clear.
  const zCVec3 outside[] = {zCVec3(2.5f, 0.0f, 0.0f), zCVec3(-2.5f, 0.0f, 0.0f), zCVec3(0.0f, 2.5f, 0.0f),
                            zCVec3(0.0f, -2.5f, 0.0f), zCVec3(2.0f, 2.0f, 0.0f), zCVec3(-2.0f, -2.0f, 0.0f)};
  for (const zCVec3& p : inside) EXPECT_NE(PixelAt(p), clear) << "inside at " << p.m_fX << ", " << p.m_fY;
  for (const zCVec3& p : outside) EXPECT_EQ(PixelAt(p), clear) << "outside at " << p.m_fX << ", " << p.m_fY;

  // A step of 1 s is longer than the life of 0.5 s, so this one update ends the whole burst.
  const zSTimePair step{1.0f, 0.0f};
  object->Update(&step);
  ASSERT_EQ(object->GetLivingCount(), 0u);
  Draw();
  // The same points that were covered must now be black, which shows that no billboards of dead
  // particles are still drawn.
  for (const zCVec3& p : inside) EXPECT_EQ(PixelAt(p), clear) << "after death at " << p.m_fX << ", " << p.m_fY;
}

TEST_F(zParticleRenderersGl, AnActiveVisualEffectOnAMatrixNodeShowsItsParticlesAtTheNodesWorldPlaceUntilDetached) {
  zCVisualEffectParticleSetting setting;
  zC3dParticleEmitterPointSettings point;
  // Over the single frame of 0.2 s below, this rate gives about 100 * 0.2 = 20 particles, well
  // above the 10 the test asks for. With a life of 5 s none of them dies before the drawing.
  point.m_fEmissionRate = 100.0f;
  point.m_fRandomRadius = 0.3f;
  point.m_oLifeTime = zCFloatInterval{5.0f, 5.0f};
  setting.m_oParticleEffect.m_oEmitSettings.AddSettings(&point);
  zI3dBillboardParticleRendererSettings billboard;
  setting.m_oParticleEffect.m_oRenderSettings.AddSettings(&billboard);
  // The test owns this runtime and ends it with zDestroyRsRuntime. The graph nodes, in contrast,
  // are left to TearDown.
  auto* effect = static_cast<zCVisualEffectParticle*>(setting.CreateRuntime());
  ASSERT_NE(effect, nullptr);
  zTestMakeGlTexture(m_hTexture, 1, 1, {0xFFFFFFFFu});
  effect->m_oEmitter.SetTexture(m_hTexture);

  // The node's place comes from its parent alone: the particles are born about the node's origin.
  auto* parent = new zCBasic3dGraphNode();
  parent->SetPosition(zCVec3(1.2f, 0.8f, 0.0f));
  parent->AttachTo(&m_oScene.m_oRoot);
  // Gets no position of its own, so the particles can only appear at 1.2, 0.8 if the parent's
  // transform is applied.
  auto* node = new zCMatrix3dGraphNode();
  node->AttachTo(parent);
  effect->Attach(node);
  effect->SetActive(true);
  // Attached and active, the emitter must now be on the scene's update list; the run below
  // advances it through that list and not by a direct call.
  ASSERT_TRUE(effect->m_oEmitter.IsRegistered());
  const zSTimePair frame{0.2f, 0.0f};
  m_oScene.m_oUpdaters.Run(&frame);
  ASSERT_GT(effect->m_oEmitter.GetLivingCount(), 10u);
  Draw();

  const std::array<int, 3> clear{0, 0, 0};
  const zCVec3 inside[] = {zCVec3(1.2f, 0.8f, 0.0f), zCVec3(1.4f, 0.9f, 0.0f), zCVec3(1.0f, 0.7f, 0.0f)};
  // The origin is where the particles would show if the parent's place were ignored. Births within
  // 0.3 plus half a unit of billboard reach about 0.8 from the node, which leaves all four points
  // clear.
  const zCVec3 outside[] = {zCVec3(0.0f, 0.0f, 0.0f), zCVec3(-1.2f, -0.8f, 0.0f), zCVec3(-2.0f, 1.5f, 0.0f),
                            zCVec3(1.2f, -1.5f, 0.0f)};
  for (const zCVec3& p : inside) EXPECT_NE(PixelAt(p), clear) << "inside at " << p.m_fX << ", " << p.m_fY;
  for (const zCVec3& p : outside) EXPECT_EQ(PixelAt(p), clear) << "outside at " << p.m_fX << ", " << p.m_fY;

  // The particles still have most of their 5 s to live, so only the detaching can make them vanish
  // from the next frame.
  effect->Detach();
  Draw();
  for (const zCVec3& p : inside) EXPECT_EQ(PixelAt(p), clear) << "after Detach at " << p.m_fX << ", " << p.m_fY;
  zDestroyRsRuntime(effect);
}

TEST_F(zParticleRenderersGl, MeshCubesTakeTheirParticlesColourThroughTheMappedParameter) {
  zC3dParticleEffectSetting settings;
  zI3dMeshParticleRendererSettings mesh;
  mesh.m_v3RotationAxis = zCVec3();
  // Must match the uniform name in meshcolour.gl.px, or the colour would not reach the shader.
  mesh.UiSetMapColorToShader("u_Color"_zl);
  settings.m_oRenderSettings.AddSettings(&mesh);
  // The geometry and material are set on the entry held by the group, because the effect is
  // attached to that group and not to the local mesh.
  auto& meshSettings = *static_cast<zI3dMeshParticleRendererSettings*>(settings.m_oRenderSettings.m_vpSettings[0]);

  // A unit cube and the material of the colour shader.
  meshSettings.m_rGeometry.Set(">DYN"_zl, zEmptyViewA);
  meshSettings.m_rGeometry.Bind();
  zCGeometry& geometry = *meshSettings.m_rGeometry.Peek();
  zCResourceHandle& meshHandle = geometry.m_vMeshes.AppendDefault();
  zGetMesh(meshHandle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMesh::GetStaticMetaClass()), 0);
  zCMesh& cube = *zMeshOf(meshHandle);
  // Options 5: the buffer's render data is made at once, as the trail objects make theirs.
  zGetMeshBuffer(cube.m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 5);
  zCMeshBuffer& buffer = *zMeshBufferOf(cube.m_hMeshBuffer);
  // The streams are filled between Lock and Unlock.
  buffer.Lock();
  // The test shader reads only vPosition, so positions and indices are enough.
  buffer.m_uStreamMask = zMESH_STREAM_POSITIONS | zMESH_STREAM_INDICES;
  buffer.m_uDirtyStreams |= buffer.m_uStreamMask;
  buffer.OnReady();
  zSTriangleMesh& t = buffer.m_oTriMesh;
  const zFloat h = 0.5f;
  // Front face, at z = +h. The six quads list their corners counter-clockwise as seen from
  // outside, so the triangles all face outwards; a new face must keep that order. Back, right,
  // left, top and bottom follow, for 24 vertices and 12 triangles in all.
  AddQuad(t, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});
  AddQuad(t, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});
  AddQuad(t, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});
  AddQuad(t, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});
  AddQuad(t, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});
  AddQuad(t, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});
  buffer.m_oBounds = zCBox3(-h, -h, -h, h, h, h);
  buffer.Unlock();
  // The geometry keeps a box of its own beside the buffer's bounds, so both are set to the cube's
  // extent by hand.
  geometry.m_oBox = zCBox3(-h, -h, -h, h, h, h);
  zCResourceHandle& material = meshSettings.m_rMaterialOverride.GetHandle();
  zGetMaterial(material, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  zCMaterial& m = *zMaterialOf(material);
  m.Lock();
  m.OnReady();
  m.m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
  // Names the meshcolour files that SetUp wrote to the shader folder.
  m.SetShaderName("meshcolour"_zl);
  m.Unlock();

  auto* node = new zCBasic3dGraphNode();
  node->AttachTo(&m_oScene.m_oRoot);
  zCParticlesEmitter3dObject* object = zNewParticlesEmitter3dObject();
  // Attached only now that the geometry and the material are complete.
  object->m_oEffect.Attach(settings);
  node->AddObject(object);
  struct Probe {
    zCVec3 position;
    zCColor colour;
    std::array<int, 3> pixel;
  };
  const Probe probes[] = {{zCVec3(-2.0f, 0.0f, 0.0f), zCColor(1.0f, 0.0f, 0.0f, 1.0f), {255, 0, 0}},
                          {zCVec3(0.0f, 1.5f, 0.0f), zCColor(0.0f, 1.0f, 0.0f, 1.0f), {0, 255, 0}},
                          {zCVec3(2.0f, 0.0f, 0.0f), zCColor(0.0f, 0.0f, 1.0f, 1.0f), {0, 0, 255}}};
  for (const Probe& probe : probes) {
    // The effect has no emitter settings, so the test allocates the particles itself and controls
    // each position and colour.
    zSParticle& p = object->GetParticleForWrite(object->AllocParticle());
    // Resets the whole record first, since only the position, life and colour are set below.
    p = zSParticle();
    p.m_v3Position = probe.position;
    p.m_fLife = p.m_fLifeMax = 1.0f;
    p.m_cColor = probe.colour;
  }
  object->UpdateBounds();
  Draw();
  // Reads at each cube's centre and expects the exact colour. Three different colours show that
  // the parameter is set for each particle and not once for the whole draw.
  for (const Probe& probe : probes) EXPECT_EQ(PixelAt(probe.position), probe.pixel) << probe.position.m_fX;
  EXPECT_EQ(PixelAt(zCVec3(0.0f, -1.5f, 0.0f)), (std::array<int, 3>{0, 0, 0})) << "between the cubes";
  // Both resources are let go before TearDown closes the window. Here material is a reference to
  // the handle inside the settings, so this empties the settings' own handle.
  meshSettings.m_rGeometry.Release();
  material.Release();
}

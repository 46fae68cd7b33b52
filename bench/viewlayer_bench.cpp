// 1,000 mesh objects, half of them outside the frustum, through a view layer's update (camera,
// culling, passes) and render at 640 x 360 in a window under the window engine, against the same
// visible half drawn by DrawMeshBuffer called directly under the same matrices. Both draw every
// mesh as immediate triangles without a shader, so the counter "layers_over_direct" is what the
// layer machinery (walk, culling, records, buckets, pass states) adds to the drawing itself.
// The same scene at 1280 x 720 on the Cg module then gives two more ratios, each pair of frames
// measured in one run: the frame with the bloom chain over the frame without it, the frame with
// one spot light casting shadows over the same light without them, and the frame with four spot
// lights casting shadows over the same four without them.
#include "zBenchRegistry.h"
#include "zBenchSampleShaders.h"
#include "zBenchWindowClose.h"
#include "zBenchTime.h"
#include "engine/glengine/zGlEngine.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/glrender/zCgRenderModule.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zPostFxRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zShader.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zLight.h"
#include "engine/scene3d/zSceneGraph.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kObjects = 1000;

// Draws a record's mesh buffer under its world matrix, as the direct path below does.
template <class TBase>
class zTBenchDrawModule : public TBase {
 public:
  void BeginObject(zCMaterial*, const zSRenderItem&, zCGfxView*, zSRenderObjectState&) override {}
  void EndObject(zCMaterial*, const zSRenderItem&, zSRenderObjectState&) override {}
  void DrawItem(const zSRenderItem& item, zCGfxView*, zSRenderObjectState&) override {
    glPushMatrix();
    glMultMatrixf(item.m_mWorld.value);
    this->zCGlRenderModule::DrawMeshBuffer(*item.m_pMeshBuffer, nullptr, nullptr, nullptr);
    glPopMatrix();
  }
};
using zCBenchGlModule = zTBenchDrawModule<zCGlRenderModule>;
using zCBenchCgModule = zTBenchDrawModule<zCCgRenderModule>;

class zCBenchMeshObject : public zI3dObject {
 public:
  zCBenchMeshObject(zCMeshBuffer* buffer, zCMaterial* material) : m_pBuffer(buffer), m_pMaterial(material) {
    m_oBox = zCBox3(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
  }
  void SubmitTo(zCViewRenderLayer& layer, zI3dGraphNode& node) override {
    zSRenderItem item;
    zBuildMeshPartItem(layer, node, *this, m_pBuffer, m_pMaterial, item);
    layer.SubmitObject(item, &node.m_oRenderRegistration);
  }
  zCMeshBuffer* m_pBuffer;
  zCMaterial* m_pMaterial;
};

// The window, 1,000 boxes (the odd ones behind the camera) and the view layer "scene" that draws them.
struct zSBenchViewScene {
  zSBenchViewScene(zCGlRenderModule& module, int width, int height) : m_rModule(module) {
    engine.m_apModules.Append(&module);
    engine.m_pUIDesktop = &ui;
    engine.m_oMainWindowRequest.m_iWidth = width;
    engine.m_oMainWindowRequest.m_iHeight = height;
    engine.CreateMainWindow();
    if (!engine.GetMainGlWindow()) return;
    engine.GetMainGlWindow()->MakeCurrent();
    pView = engine.GetMainView();
    pView->m_uWidth = zUInt32(width);
    pView->m_uHeight = zUInt32(height);

    zSTriangleMesh::SetBox(buffer.m_oTriMesh, zCVec3(-0.5f, -0.5f, -0.5f), zCVec3(0.5f, 0.5f, 0.5f));
    material.m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
    camera.m_v3Position = zCVec3(0.0f, 0.0f, 60.0f);
    camera.LookAt(zCVec3(0.0f, 0.0f, 0.0f), true);
    for (int i = 0; i < kObjects; ++i) {
      auto* node = new zCBasic3dGraphNode();
      node->AttachTo(&graph.m_oRoot);
      // Odd objects far behind the camera: outside the frustum.
      const zCVec3 p(zFloat(i % 25) - 12.0f, zFloat((i / 2) % 20) - 10.0f, (i % 2) ? 500.0f : 0.0f);
      node->SetPosition(p);
      node->m_bCastsShadow = true;
      node->AddObject(new zCBenchMeshObject(&buffer, &material));
    }
    graph.m_oRoot.UpdateTransforms(false);
    for (int i = 0; i < kObjects; ++i) {
      zI3dGraphNode* node = graph.m_oRoot.GetChild(zUInt32(i));
      if (node->GetWorldMatrix().GetTranslation().m_fZ < 100.0f) visible.push_back(node->GetWorldMatrix());
    }
    layer = NewSceneLayer(*pView->m_pLayers);
  }
  ~zSBenchViewScene() {
    while (graph.m_oRoot.GetChildCount() != 0) delete graph.m_oRoot.GetChild(0);
    zbench::CloseEngineWindows(engine, m_rModule, pView);
  }
  // A view layer named "scene" with the three standard passes, fed by the graph.
  zCViewRenderLayer* NewSceneLayer(zCRenderLayerSet& set) {
    auto* scene = ::new (zAlloc(sizeof(zCViewRenderLayer))) zCViewRenderLayer();
    scene->m_sName = "scene"_zl;
    scene->AddOpaquePass();
    scene->AddTransparentPass();
    scene->AddAdditivePass();
    scene->m_pCamera = &camera;
    scene->m_bOutput = 1;
    set.AddLayer(scene);
    set.m_pScene = &graph;
    set.SortLayers();
    return scene;
  }
  void Frame(zCRenderLayerSet& set) {
    zRenderViewLayers(set, *pView);
    glFinish();
  }

  zCGlRenderModule& m_rModule;
  zIUIDesktop ui;
  zGlEngine engine;
  zCGfxView* pView = nullptr;
  zCMeshBuffer buffer;
  zCMaterial material;
  zCCamera camera;
  zCSceneGraph graph;
  std::vector<zCMatrix4> visible;
  zCViewRenderLayer* layer = nullptr;
};

void BM_ViewLayerFrame(benchmark::State& state) {
  zCBenchGlModule module;
  zSBenchViewScene scene(module, 640, 360);
  if (!scene.pView) {
    state.SkipWithError("no window");
    return;
  }
  zCGfxView& view = *scene.pView;
  zCViewRenderLayer* layer = scene.layer;
  auto direct = [&] {
    module.BeginView(layer, &view);
    module.Clear(true, true, false, zCColor(0.0f, 0.0f, 0.0f, 1.0f), 1.0f);
    module.SetProjectionMatrix(layer->m_mProjection);
    module.SetViewMatrix(layer->m_mView);
    module.ApplyRenderStates(layer->m_apPasses[0]->m_oState);
    for (const zCMatrix4& m : scene.visible) {
      glPushMatrix();
      glMultMatrixf(m.value);
      module.DrawMeshBuffer(scene.buffer, nullptr, nullptr, nullptr);
      glPopMatrix();
    }
    glFinish();
  };
  auto layers = [&] { scene.Frame(*view.m_pLayers); };
  // Warm both paths (the first frames of a software driver compile code), and take the camera's
  // matrices for the direct path from the layer's first update.
  for (int i = 0; i < 3; ++i) {
    layers();
    direct();
  }
  double layerTime = 0, directTime = 0;
  for (auto _ : state) {
    layerTime += zbench::Seconds(layers);
    directTime += zbench::Seconds(direct);
  }
  state.counters["layers_over_direct"] = directTime > 0 ? layerTime / directTime : 0;
  state.counters["visible"] = double(scene.visible.size());
}
BENCHMARK(BM_ViewLayerFrame)->Unit(benchmark::kMillisecond);

void BM_BloomAndShadowFrames(benchmark::State& state) {
  // The effect and caster shaders come from the sample data root.
  zbench::UseSampleShaders(ZBENCH_DATA_ROOT);
  zCBenchCgModule module;
  zSBenchViewScene scene(module, 1280, 720);
  if (!scene.pView) {
    state.SkipWithError("no window");
    return;
  }
  zCRenderLayerSet& plain = *scene.pView->m_pLayers;
  zCRenderLayerSet bloom;
  scene.NewSceneLayer(bloom);
  zBuildBloomChain(bloom, *scene.pView);
  // The first spot light alone, or with the other three around it; each set casts shadows or not.
  zC3dSpotLight spots[4];
  const zCVec3 kSpotPositions[4] = {zCVec3(0.0f, 0.0f, 40.0f), zCVec3(-8.0f, 6.0f, 40.0f), zCVec3(8.0f, 6.0f, 40.0f),
                                    zCVec3(0.0f, -8.0f, 40.0f)};
  for (int i = 0; i < 4; ++i) spots[i].SetPosition(kSpotPositions[i]);
  spots[0].AttachTo(&scene.graph.m_oRoot);
  auto useLights = [&](int count) {
    for (int i = 1; i < 4; ++i) {
      const bool attached = spots[i].GetParent() != nullptr;
      if (i < count && !attached) spots[i].AttachTo(&scene.graph.m_oRoot);
      if (i >= count && attached) spots[i].Detach(&scene.graph.m_oRoot);
    }
    scene.graph.m_oRoot.UpdateTransforms(false);
  };
  auto frame = [&](zCRenderLayerSet& set, bool bShadows) {
    for (zC3dSpotLight& spot : spots) spot.m_bCastsShadows = bShadows;
    scene.Frame(set);
  };
  useLights(1);
  for (int i = 0; i < 3; ++i) {
    frame(plain, false);
    frame(bloom, false);
    frame(plain, true);
  }
  useLights(4);
  for (int i = 0; i < 3; ++i) {
    frame(plain, false);
    frame(plain, true);
  }
  double plainTime = 0, bloomTime = 0, shadowTime = 0, plainFourTime = 0, shadowFourTime = 0;
  for (auto _ : state) {
    useLights(1);
    plainTime += zbench::Seconds([&] { frame(plain, false); });
    bloomTime += zbench::Seconds([&] { frame(bloom, false); });
    shadowTime += zbench::Seconds([&] { frame(plain, true); });
    useLights(4);
    plainFourTime += zbench::Seconds([&] { frame(plain, false); });
    shadowFourTime += zbench::Seconds([&] { frame(plain, true); });
  }
  // Ratios of frame rates: below 1 the effect costs frames.
  state.counters["fps_bloom_over_plain"] = bloomTime > 0 ? plainTime / bloomTime : 0;
  state.counters["fps_shadow_over_plain"] = shadowTime > 0 ? plainTime / shadowTime : 0;
  state.counters["fps_four_shadows_over_plain"] = shadowFourTime > 0 ? plainFourTime / shadowFourTime : 0;
  useLights(1);
  spots[0].Detach(&scene.graph.m_oRoot);
}
BENCHMARK(BM_BloomAndShadowFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

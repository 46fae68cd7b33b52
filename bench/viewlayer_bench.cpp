// 1,000 mesh objects, half of them outside the frustum, through a view layer's update (camera,
// culling, passes) and render at 640 x 360 in a window under the window engine, against the same
// visible half drawn by DrawMeshBuffer called directly under the same matrices. Both draw every
// mesh as immediate triangles without a shader, so the counter "layers_over_direct" is what the
// layer machinery (walk, culling, records, buckets, pass states) adds to the drawing itself.
#include "zBenchTime.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/render/glengine/zGlRenderModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zSceneGraph.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kObjects = 1000;

// Draws a record's mesh buffer under its world matrix, as the direct path below does.
class zCBenchGlModule : public zCGlRenderModule {
 public:
  void BeginObject(zCMaterial*, const zSRenderItem&, zCGfxView*, zSRenderObjectState&) override {}
  void EndObject(zCMaterial*, const zSRenderItem&, zSRenderObjectState&) override {}
  void DrawItem(const zSRenderItem& item, zCGfxView*, zSRenderObjectState&) override {
    glPushMatrix();
    glMultMatrixf(item.m_mWorld.value);
    DrawMeshBuffer(*item.m_pMeshBuffer, nullptr, nullptr, nullptr);
    glPopMatrix();
  }
};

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

void BM_ViewLayerFrame(benchmark::State& state) {
  zIUIDesktop ui;
  zCBenchGlModule module;
  zGlEngine engine;
  engine.m_apModules.Append(&module);
  engine.m_pUIDesktop = &ui;
  engine.m_oMainWindowRequest.m_iWidth = 640;
  engine.m_oMainWindowRequest.m_iHeight = 360;
  engine.CreateMainWindow();
  if (!engine.GetMainGlWindow()) {
    state.SkipWithError("no window");
    return;
  }
  engine.GetMainGlWindow()->MakeCurrent();
  zCGfxView& view = *engine.GetMainView();
  view.m_uWidth = 640;
  view.m_uHeight = 360;

  zCMeshBuffer buffer;
  zSTriangleMesh::SetBox(buffer.m_oTriMesh, zCVec3(-0.5f, -0.5f, -0.5f), zCVec3(0.5f, 0.5f, 0.5f));
  zCMaterial material;
  material.m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
  zCCamera camera;
  camera.m_v3Position = zCVec3(0.0f, 0.0f, 60.0f);
  camera.LookAt(zCVec3(0.0f, 0.0f, 0.0f), true);
  zCSceneGraph graph;
  std::vector<zCMatrix4> visible;
  for (int i = 0; i < kObjects; ++i) {
    auto* node = new zCBasic3dGraphNode();
    node->AttachTo(&graph.m_oRoot);
    // Odd objects far behind the camera: outside the frustum.
    const zCVec3 p(zFloat(i % 25) - 12.0f, zFloat((i / 2) % 20) - 10.0f, (i % 2) ? 500.0f : 0.0f);
    node->SetPosition(p);
    node->AddObject(new zCBenchMeshObject(&buffer, &material));
  }
  graph.m_oRoot.UpdateTransforms(false);
  for (int i = 0; i < kObjects; ++i) {
    zI3dGraphNode* node = graph.m_oRoot.GetChild(zUInt32(i));
    if (node->GetWorldMatrix().GetTranslation().m_fZ < 100.0f) visible.push_back(node->GetWorldMatrix());
  }

  auto* layer = ::new (zAlloc(sizeof(zCViewRenderLayer))) zCViewRenderLayer();
  layer->m_sName = "scene"_zl;
  layer->AddOpaquePass();
  layer->AddTransparentPass();
  layer->AddAdditivePass();
  layer->m_pCamera = &camera;
  view.m_pLayers->AddLayer(layer);
  view.m_pLayers->m_pScene = &graph;
  view.m_pLayers->SortLayers();

  auto direct = [&] {
    module.BeginView(layer, &view);
    module.Clear(true, true, false, zCColor(0.0f, 0.0f, 0.0f, 1.0f), 1.0f);
    module.SetProjectionMatrix(layer->m_mProjection);
    module.SetViewMatrix(layer->m_mView);
    module.ApplyRenderStates(layer->m_apPasses[0]->m_oState);
    for (const zCMatrix4& m : visible) {
      glPushMatrix();
      glMultMatrixf(m.value);
      module.DrawMeshBuffer(buffer, nullptr, nullptr, nullptr);
      glPopMatrix();
    }
    glFinish();
  };
  auto layers = [&] {
    zRenderViewLayers(*view.m_pLayers, view);
    glFinish();
  };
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
  state.counters["visible"] = double(visible.size());
  while (graph.m_oRoot.GetChildCount() != 0) delete graph.m_oRoot.GetChild(0);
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
BENCHMARK(BM_ViewLayerFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

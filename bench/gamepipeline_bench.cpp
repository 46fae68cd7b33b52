// The game's render pipeline at 1280 x 720 on the Cg module in a window under the window engine:
// a frame of the whole chain with the glow on (glow meshes drawn, down-sampled, blurred four times
// and added back) against the frame of the three scene layers alone (back, scene, front), both over
// the same 400 boxes, measured in one run. The counter "fps_glow_over_plain" is the frame rate with
// the glow over the frame rate without it.
#include "zBenchSampleShaders.h"
#include "zBenchWindowClose.h"
#include "zBenchTime.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zCgRenderModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShader.h"
#include "engine/scene3d/zSceneGraph.h"
#include "game/flow/zVhGame.h"
#include "game/flow/zVhGlowRenderLayer.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

namespace {

constexpr int kBoxes = 400;

// A box drawn by the layer that takes it: the scene's passes, or the glow pass when the glow layer
// is handed it.
class zCBenchBox : public zI3dObject {
 public:
  zCBenchBox(zCMeshBuffer* buffer, zCMaterial* material) : m_pBuffer(buffer), m_pMaterial(material) {
    m_oBox = zCBox3(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
  }
  void SubmitTo(zCViewRenderLayer& layer, zI3dGraphNode& node) override {
    zSRenderItem item;
    zBuildMeshPartItem(layer, node, *this, m_pBuffer, m_pMaterial, item);
    if (auto* glow = dynamic_cast<zCVhGlowRenderLayer*>(&layer)) {
      // One box in four glows.
      if (++m_uSeen % 4 == 0) glow->AddMesh(item, nullptr);
      return;
    }
    layer.SubmitObject(item, &node.m_oRenderRegistration);
  }
  zCMeshBuffer* m_pBuffer;
  zCMaterial* m_pMaterial;
  zUInt32 m_uSeen = 0;
};

class zCBenchUi : public zIUIDesktop {
 public:
  void* CreateDesktop(zIEngineWindow* pWindow) override { return pWindow; }
  void RenderDesktop(void*, void*) override {}
};

void BM_GamePipelineGlowFrame(benchmark::State& state) {
  zbench::UseSampleShaders(ZBENCH_DATA_ROOT);
  zCCgRenderModule module;
  zCBenchUi ui;
  zGlEngine engine;
  zCVhGame game;
  engine.m_apModules.Append(&module);
  engine.m_pUIDesktop = &ui;
  engine.m_oMainWindowRequest.m_iWidth = 1280;
  engine.m_oMainWindowRequest.m_iHeight = 720;
  // The main window's view gets the game's pipeline as the program's does.
  engine.m_pCurrentGame = &game;
  engine.CreateMainWindow();
  engine.m_pCurrentGame = nullptr;
  zCGfxView* view = engine.GetMainView();
  if (!engine.GetMainGlWindow() || !view) {
    state.SkipWithError("no window");
    return;
  }
  engine.GetMainGlWindow()->MakeCurrent();
  view->m_uWidth = 1280;
  view->m_uHeight = 720;

  zCMeshBuffer buffer;
  zSTriangleMesh::SetBox(buffer.m_oTriMesh, zCVec3(-0.5f, -0.5f, -0.5f), zCVec3(0.5f, 0.5f, 0.5f));
  zCMaterial material;
  material.m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
  zCSceneGraph graph;
  for (int i = 0; i < kBoxes; ++i) {
    auto* node = new zCBasic3dGraphNode();
    node->AttachTo(&graph.m_oRoot);
    node->SetPosition(zCVec3(zFloat(i % 20) - 10.0f, zFloat(i / 20) - 10.0f, 0.0f));
    node->AddObject(new zCBenchBox(&buffer, &material));
  }
  graph.m_oRoot.UpdateTransforms(false);
  game.m_oCamera.m_v3Position = zCVec3(0.0f, 0.0f, 40.0f);
  game.m_oCamera.LookAt(zCVec3(0.0f, 0.0f, 0.0f), true);
  game.m_pGlowLayer->m_pCamera = &game.m_oCamera;
  game.SetScene(view, &graph);
  if (game.m_pGlowBlend) game.m_pGlowBlend->m_fY = game.m_fGlowStrength;

  // The same scene through back, scene and front alone, drawn into the window.
  zCRenderLayerSet plain;
  zCViewRenderLayer* layers[3] = {};
  const char* names[3] = {"backScene", "scene", "frontScene"};
  for (int i = 0; i < 3; ++i) {
    auto* layer = ::new (zAlloc(sizeof(zCViewRenderLayer))) zCViewRenderLayer();
    layer->m_sName = zCStringView::FromSz(names[i]);
    layer->AddOpaquePass();
    layer->AddTransparentPass();
    layer->AddAdditivePass();
    layer->m_pCamera = &game.m_oCamera;
    layer->m_bKeepColor = i > 0 ? 1 : 0;
    if (i > 0) layer->m_apInputs.Append(layers[i - 1]);
    plain.AddLayer(layer);
    layers[i] = layer;
  }
  layers[1]->m_pScene = &graph;
  layers[2]->m_bOutput = 1;
  plain.SortLayers();

  auto frame = [&](zCRenderLayerSet& set) {
    zRenderViewLayers(set, *view);
    glFinish();
  };
  for (int i = 0; i < 3; ++i) {
    frame(*view->m_pLayers);
    frame(plain);
  }
  double glowTime = 0, plainTime = 0;
  for (auto _ : state) {
    glowTime += zbench::Seconds([&] { frame(*view->m_pLayers); });
    plainTime += zbench::Seconds([&] { frame(plain); });
  }
  state.counters["fps_glow_over_plain"] = glowTime > 0 ? plainTime / glowTime : 0;

  while (graph.m_oRoot.GetChildCount() != 0) delete graph.m_oRoot.GetChild(0);
  zbench::CloseEngineWindows(engine, module, view);
}
BENCHMARK(BM_GamePipelineGlowFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

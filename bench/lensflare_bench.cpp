// One ratio of the lens layer's frame, measured in the same run:
// - "lens_layer_over_plain_quads": the lens layer's render of 1,000 advanced flare runtimes in 8
//   batches (8 materials) through a render module that draws nothing, over projecting the same
//   1,000 sources and writing the same quads (four corners of position, texture coordinates and
//   colour) into a std::vector<float> with a plain loop followed by one draw call.
#include "zBenchTime.h"
#include "engine/particles/zLensFlare.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zCamera.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

class BenchLensModule : public zIRenderModule {
 public:
  zCString GetName() const override { return zCString("Bench lens module"_zl); }
  void DrawTriangleMesh(const zSTriangleMesh& mesh, bool, zFloat, const zCTArray<zUInt32>*, const zCSkeleton*,
                        const zCMatrix4*) override {
    m_uTriangles += mesh.GetNbTriangles();
  }
  zUInt64 m_uTriangles = 0;
};

void FillBenchPlacement(void* p, zSLensFlarePlacement& out) { out = *static_cast<const zSLensFlarePlacement*>(p); }

void DrawPlainBuffer(const std::vector<float>& buffer) { benchmark::DoNotOptimize(buffer.data()); }

void BM_LensLayerRender(benchmark::State& state) {
  constexpr int kFlares = 1000;
  constexpr int kBatches = 8;
  BenchLensModule module;
  zCGfxView view;
  view.m_uWidth = 1280;
  view.m_uHeight = 720;
  zCRenderLayerSet set;
  zCCamera camera;
  camera.m_v3Position = zCVec3(0.0f, 0.0f, -20.0f);
  camera.LookAt(zCVec3(0.0f, 0.0f, 0.0f), true);

  std::vector<zCMaterial> materials(kBatches);
  std::vector<zSLensFlarePlacement> placements(kFlares);
  std::vector<std::unique_ptr<zCAdvancedLensFlareSettings>> settings;
  std::vector<std::unique_ptr<zCAdvancedLensFlareRuntime>> runtimes;
  auto layer = std::make_unique<zCLensRenderLayer>();
  layer->m_pCamera = &camera;
  for (int i = 0; i < kFlares; ++i) {
    zSLensFlarePlacement& p = placements[i];
    p.m_v3Position = zCVec3(zFloat(i % 40) * 0.25f - 5.0f, zFloat(i / 40) * 0.25f - 3.0f, 0.0f);
    p.m_v3Axis = zCVec3(0.0f, 0.0f, -1.0f);
    settings.push_back(std::make_unique<zCAdvancedLensFlareSettings>());
    settings.back()->m_oParam.m_rMaterial.GetHandle() = &materials[i % kBatches];
    settings.back()->m_oParam.m_fIncidenceAngleMax = 3.0f;
    runtimes.push_back(std::make_unique<zCAdvancedLensFlareRuntime>());
    runtimes.back()->m_pSettings = settings.back().get();
    runtimes.back()->SyncSettings();
    runtimes.back()->m_oSource = {&p, &FillBenchPlacement};
    layer->AddFlare(false, runtimes.back()->m_oEntry);
  }

  zCMatrix4 viewProjection;
  camera.GetViewProjection(view.m_uWidth, view.m_uHeight, viewProjection);
  const zFloat aspect = 1280.0f / 720.0f;
  std::vector<float> buffer;
  double lens = 0, plain = 0;
  for (auto _ : state) {
    lens += zbench::Seconds([&] { layer->Render(set, view); });
    plain += zbench::Seconds([&] {
      buffer.clear();
      for (const zSLensFlarePlacement& p : placements) {
        zCVec3 s;
        if (!zProjectFlarePoint(viewProjection, p.m_v3Position, s)) continue;
        const float hh = 0.2f * p.m_fIntensity, hw = hh / aspect;
        const float corners[4][4] = {{-1, -1, 0, 1}, {1, -1, 1, 1}, {1, 1, 1, 0}, {-1, 1, 0, 0}};
        for (const auto& c : corners) {
          buffer.insert(buffer.end(), {s.m_fX + c[0] * hw, s.m_fY + c[1] * hh, 0.0f, c[2], c[3], 1.0f, 1.0f, 1.0f, 1.0f});
        }
      }
      DrawPlainBuffer(buffer);
    });
  }
  // The layer goes first: the runtimes it holds must still be there when it lets them go.
  layer.reset();
  state.counters["lens_layer_over_plain_quads"] = plain > 0 ? lens / plain : 0;
  state.counters["triangles"] = double(module.m_uTriangles);
  state.SetItemsProcessed(state.iterations() * kFlares);
}
BENCHMARK(BM_LensLayerRender)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();

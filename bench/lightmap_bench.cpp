// A light-map bake of two boxes (about 2,000 patches; one shadowed point light, ambient occlusion
// with 64 rays, two gathering passes) through the octree's any-hit query, against the same bake
// through a tester that tries every triangle, in turns within one run: "octree_over_bruteforce" is
// the octree bake's time as a fraction of the brute-force bake's.

#include "common/math/zRandom.h"
#include "engine/render/zLmLighting.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using zbench::Seconds;

// Every triangle in list order; the first that blocks wins, as in an octree leaf.
class BruteForceTester : public zILmRayTester {
 public:
  explicit BruteForceTester(const zCTArray<zSLmRayTriangle>& items) : m_pItems(&items) {}
  bool IsBlocked(zSLmRay& ray) override {
    for (const zSLmRayTriangle& item : *m_pItems)
      if (item.Hit(ray)) return true;
    return false;
  }

 private:
  const zCTArray<zSLmRayTriangle>* m_pItems;
};

// A unit box at the centre, one chart per face (its own render vertices), outward normals.
std::unique_ptr<zCLmMesh> MakeBoxMesh(const zCVec3& centre) {
  auto mesh = std::make_unique<zCLmMesh>();
  mesh->m_fLumelSize = 0.1f;
  const zCVec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  // (normal, u, v) with u x v = normal.
  const zCVec3 faces[6][3] = {{X, Y, Z}, {-X, Z, Y}, {Y, Z, X}, {-Y, X, Z}, {Z, X, Y}, {-Z, Y, X}};
  for (const auto& f : faces) {
    const zCVec3 c = centre + f[0] * 0.5f;
    const zCVec3 corners[4] = {c - f[1] * 0.5f - f[2] * 0.5f, c + f[1] * 0.5f - f[2] * 0.5f,
                               c + f[1] * 0.5f + f[2] * 0.5f, c - f[1] * 0.5f + f[2] * 0.5f};
    const zInt first = zInt(mesh->m_aoRenderVertices.GetCount());
    for (const zCVec3& p : corners) {
      zSLmRenderVertex v;
      v.m_v3Position = p;
      v.m_v3Normal = f[0];
      mesh->AddVertex(v);
    }
    mesh->AddTriangle(first, first + 1, first + 2, 0);
    mesh->AddTriangle(first, first + 2, first + 3, 0);
  }
  mesh->BuildCharts();
  return mesh;
}

void AddRayTriangles(const zCLmMesh& mesh, zCTArray<zSLmRayTriangle>& items) {
  for (const zSLmTriangle& t : mesh.m_aoTriangles) {
    zCVec3 v[3], n[3];
    for (zInt k = 0; k < 3; ++k) {
      v[k] = mesh.m_aoWeldVertices[zUInt(t.m_aiWeld[k])].m_v3Position;
      n[k] = mesh.m_aoRenderVertices[zUInt(t.m_aiRender[k])].m_v3Normal;
    }
    zSLmRayTriangle::Set(items.AppendDefault(), v, n);
  }
}

zUInt Bake(const std::vector<std::unique_ptr<zCLmMesh>>& meshes, zILmRayTester* tester, const zCLmSettings& settings) {
  zSrand(1);
  zCLmScene scene;
  scene.m_pRayTester = tester;
  for (const auto& mesh : meshes)
    for (zSLmGroup* g : mesh->m_apGroups)
      if (g->m_pLumelGrid) scene.AddChart(g->m_pLumelGrid, zCMatrix4::Identity);
  zSLmPointLight light;
  light.m_v3Position = zCVec3(1.5f, 3.0f, 0.5f);
  light.m_bCastsShadows = 1;
  light.m_fAmbientIntensity = 0.1f;
  scene.m_aoPointLights.Append(light);
  scene.Bake(settings);
  return scene.m_aoPatches.GetCount();
}

void BM_LightmapBake(benchmark::State& state) {
  std::vector<std::unique_ptr<zCLmMesh>> meshes;
  meshes.push_back(MakeBoxMesh(zCVec3(0, 0, 0)));
  meshes.push_back(MakeBoxMesh(zCVec3(3, 0, 0)));
  zCTArray<zSLmRayTriangle> items;
  for (const auto& mesh : meshes) AddRayTriangles(*mesh, items);
  zCLmOctreeNode root;
  root.Build(items, nullptr);
  zCLmOctreeRayTester octree(root);
  BruteForceTester brute(items);
  zCLmSettings settings;
  settings.m_bAmbientOc = true;
  settings.m_uAoRaysCount = 64;
  settings.m_bGlobalIllum = true;
  settings.m_uGiPassCount = 2;

  double ours = 0, plain = 0;
  zUInt patches = 0;
  for (auto _ : state) {
    ours += Seconds([&] { patches = Bake(meshes, &octree, settings); });
    plain += Seconds([&] { patches = Bake(meshes, &brute, settings); });
  }
  const double runs = double(state.iterations());
  state.counters["patches"] = double(patches);
  state.counters["octree_ms"] = ours / runs * 1e3;
  state.counters["bruteforce_ms"] = plain / runs * 1e3;
  state.counters["octree_over_bruteforce"] = ours / plain;
}
BENCHMARK(BM_LightmapBake)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();

// Importing a model source: a generated OBJ grid of 100,352 triangles read into a geometry through
// the importer (Assimp in its own process, the node walk, the weld), reported as welded vertices per
// second; and the weld the importer uses (zSTriangleMesh::Weld, a hashed grid at this size) against
// the pairwise weld (WeldExact) on copies of the same unwelded buffer in the same run:
// "pairwise_over_weld" is how many times longer the pairwise weld takes.

#include "common/files/zArchive.h"
#include "common/math/zTriangleMesh.h"
#include "editor/zFbxImporter.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/scene3d/zGeometry.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using zbench::Seconds;

// Quads per side: 2 * 224 * 224 = 100,352 triangles over 225 * 225 grid points.
constexpr zUInt kSide = 224;

void BuildImportRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zCShader),      Z_META_ANNOUNCE(zCMaterial),
      Z_META_ANNOUNCE(zCMeshBuffer),   Z_META_ANNOUNCE(zCMesh),        Z_META_ANNOUNCE(zCGeometry),
      Z_META_ANNOUNCE(zIResourceImporter), Z_META_ANNOUNCE(zCFbxImporter)};
  zbench::BuildRegistry(kRows);
}

std::string GridObj() {
  std::string text;
  for (zUInt z = 0; z <= kSide; ++z)
    for (zUInt x = 0; x <= kSide; ++x) text += "v " + std::to_string(x) + " 0 " + std::to_string(z) + "\n";
  text += "vn 0 1 0\n";
  for (zUInt z = 0; z < kSide; ++z)
    for (zUInt x = 0; x < kSide; ++x) {
      const zUInt a = z * (kSide + 1) + x + 1, b = a + 1, c = a + kSide + 1, d = c + 1;
      text += "f " + std::to_string(a) + "//1 " + std::to_string(c) + "//1 " + std::to_string(b) + "//1\n";
      text += "f " + std::to_string(b) + "//1 " + std::to_string(c) + "//1 " + std::to_string(d) + "//1\n";
    }
  return text;
}

// The grid as the node walk leaves it: three vertices per triangle, before any weld.
zSTriangleMesh UnweldedGrid() {
  zSTriangleMesh mesh;
  auto corner = [&](zUInt x, zUInt z) {
    zSVertex& v = *zSTriangleMesh::AddVertices(mesh, 1);
    v.m_v3Position = zCVec3(zFloat(x), 0, zFloat(z));
    v.m_v3Normal = zCVec3(0, 1, 0);
  };
  for (zUInt z = 0; z < kSide; ++z)
    for (zUInt x = 0; x < kSide; ++x) {
      const zUInt first = mesh.GetNbVertices();
      corner(x, z), corner(x, z + 1), corner(x + 1, z);
      corner(x + 1, z), corner(x, z + 1), corner(x + 1, z + 1);
      zSTriangle* t = zSTriangleMesh::AddTriangles(mesh, 2);
      t[0] = zSTriangle{first, first + 1, first + 2};
      t[1] = zSTriangle{first + 3, first + 4, first + 5};
    }
  return mesh;
}

void BM_ImportObjGrid(benchmark::State& state) {
  BuildImportRegistry();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "zmodelimport-bench";
  std::filesystem::create_directories(root / "Ships");
  std::ofstream(root / "Ships" / "Grid.obj") << GridObj();
  zSetDataRoot(zCString((root.string() + "/").c_str()));
  zScanArchiveFolders(zEmptyViewA);
  const zCResourceRef ref("Ships"_zl, "Grid.obj"_zl, zCGeometry::GetStaticMetaClass());
  double seconds = 0;
  zUInt64 vertices = 0;
  for (auto _ : state) {
    zCGeometry geometry;
    zCFbxImporter importer;
    seconds += Seconds([&] {
      if (!importer.Import(ref, zCGeometry::GetStaticMetaClass(), &geometry)) state.SkipWithError("import failed");
    });
    for (zUInt32 i = 0; i < geometry.GetMeshCount(); ++i)
      vertices += zMeshBufferOf(zMeshOf(geometry.GetMesh(i))->m_hMeshBuffer)->m_oTriMesh.GetNbVertices();
  }
  std::filesystem::remove_all(root);
  state.counters["import_ms"] = seconds / double(state.iterations()) * 1e3;
  state.counters["welded_vertices_per_s"] = double(vertices) / seconds;
}
BENCHMARK(BM_ImportObjGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WeldAgainstPairwise(benchmark::State& state) {
  const zSTriangleMesh unwelded = UnweldedGrid();
  double weld = 0, pairwise = 0;
  zUInt64 removed = 0;
  for (auto _ : state) {
    zSTriangleMesh a(unwelded), b(unwelded);
    weld += Seconds([&] { removed += zSTriangleMesh::Weld(a); });
    pairwise += Seconds([&] { removed += zSTriangleMesh::WeldExact(b.m_aVertices, b.m_aTriangles); });
    if (a.GetNbVertices() != b.GetNbVertices()) state.SkipWithError("the two welds disagree");
  }
  benchmark::DoNotOptimize(removed);
  const double runs = double(state.iterations());
  state.counters["weld_ms"] = weld / runs * 1e3;
  state.counters["pairwise_ms"] = pairwise / runs * 1e3;
  state.counters["pairwise_over_weld"] = pairwise / weld;
}
// The pairwise weld of 301,056 vertices takes seconds: one pass is enough to show the ratio.
BENCHMARK(BM_WeldAgainstPairwise)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

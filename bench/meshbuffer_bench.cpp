// Loading a mesh buffer of 100,000 vertices and 200,000 triangles from its binary object file (the
// form meshes and geometry caches hold it in) against a plain fread of the same vertex and index
// bytes into two std::vectors, both from files of the page cache, in turns within one run:
// "load_over_fread" is how many times longer the engine's load takes.

#include "common/files/zResource.h"
#include "common/files/zResourceImporter.h"
#include "common/reflection/zBinarySaver.h"
#include "common/streams/zMemoryStream.h"
#include "engine/render/zMeshBuffer.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using zbench::Seconds;

constexpr zUInt kVertices = 100000;
constexpr zUInt kTriangles = 200000;

void BuildMeshBufferRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCVec2),         Z_META_ANNOUNCE(zCVec3),        Z_META_ANNOUNCE(zCBox3),
      Z_META_ANNOUNCE(zSVertex),       Z_META_ANNOUNCE(zSTriangle),    Z_META_ANNOUNCE(zSTriangleMesh),
      Z_META_ANNOUNCE(zCMeshBuffer),
  };
  zbench::BuildRegistry(kRows);
}

void BM_LoadMeshBuffer(benchmark::State& state) {
  BuildMeshBufferRegistry();
  zCMeshBuffer source;
  zSVertex* v = zSTriangleMesh::AddVertices(source.m_oTriMesh, kVertices);
  for (zUInt i = 0; i < kVertices; ++i) v[i].m_v3Position = zCVec3(zFloat(i % 317), zFloat(i % 101), zFloat(i));
  zSTriangle* t = zSTriangleMesh::AddTriangles(source.m_oTriMesh, kTriangles);
  for (zUInt i = 0; i < kTriangles; ++i) t[i] = zSTriangle{i % kVertices, (i + 1) % kVertices, (i + 7) % kVertices};
  source.ComputeBounds();

  // A folder of its own per run: two runs at once would otherwise remove each other's files, and
  // the failed loads would show as a ratio near zero.
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("zmeshbuffer-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(root);
  const std::string cache = (root / "mesh.cache").string();
  const std::string raw = (root / "mesh.raw").string();
  {
    zCMemoryStream bytes;
    zCBinarySaver saver;
    if (!saver.Open(bytes) || !zSerializeCacheRoot(saver, &source)) state.SkipWithError("the save failed");
    saver.CloseFile();
    std::ofstream(cache, std::ios::binary).write(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
    std::ofstream out(raw, std::ios::binary);
    out.write(reinterpret_cast<const char*>(source.m_oTriMesh.m_aVertices.GetItems()), kVertices * sizeof(zSVertex));
    out.write(reinterpret_cast<const char*>(source.m_oTriMesh.m_aTriangles.GetItems()), kTriangles * sizeof(zSTriangle));
  }

  double ours = 0, plain = 0;
  zUInt64 sink = 0;
  for (auto _ : state) {
    ours += Seconds([&] {
      // As a resource reads its cooked copy.
      zCMeshBuffer loaded;
      if (!zLoadCookedFile(loaded, zCStringView::FromSz(cache.c_str()))) state.SkipWithError("load");
      sink += loaded.m_oTriMesh.GetNbVertices();
    });
    plain += Seconds([&] {
      std::vector<zSVertex> vertices(kVertices);
      std::vector<zSTriangle> triangles(kTriangles);
      std::FILE* file = std::fopen(raw.c_str(), "rb");
      sink += std::fread(vertices.data(), sizeof(zSVertex), kVertices, file);
      sink += std::fread(triangles.data(), sizeof(zSTriangle), kTriangles, file);
      std::fclose(file);
    });
  }
  benchmark::DoNotOptimize(sink);
  std::filesystem::remove_all(root);
  const double runs = double(state.iterations());
  state.counters["load_ms"] = ours / runs * 1e3;
  state.counters["fread_ms"] = plain / runs * 1e3;
  state.counters["load_over_fread"] = ours / plain;
}
BENCHMARK(BM_LoadMeshBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

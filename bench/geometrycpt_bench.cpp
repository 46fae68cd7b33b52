// One scene frame of 1,000 geometry components with sliding texture coordinates, stepped through
// their class's shared per-scene updater, against writing the same 1,000 "UvSlide" values from a
// plain loop over the parameters. The counter "updater_over_plainloop" is updater time / plain-loop
// time, both measured in the same run.
#include "engine/components/zGoCptGeometry.h"
#include "engine/components/zGoCptSharedUpdater.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/files/zResourceImporter.h"
#include "common/reflection/zBinarySaver.h"
#include "common/streams/zMemoryStream.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zPosRotGo.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zSkeleton.h"
#include "zBenchGeometryRows.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kComponents = 1000;

void BuildGeometryBenchRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {ZBENCH_GEOMETRY_ROWS, Z_META_ANNOUNCE(zCGoCptGeometry)};
  if (!zbench::BuildRegistry(kRows)) return;
  zAddResourceManagerAttribute(zGetGeometryManager());
  zAddResourceManagerAttribute(zGetSkeletonManager());
}

// A data root holding "Geo\Quad.zgeo", one mesh of one triangle.
std::string WriteQuadGeometry() {
  char folder[] = "/tmp/zbench-geometry-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  const std::string root = std::string(folder) + "/";
  std::filesystem::create_directories(root + "Geo");
  std::ofstream(root + "Geo/Archive.ini") << "[Updates]\nLoadOnDemand=0\n";
  zCGeometry geometry;
  zCResourceHandle& handle = geometry.m_vMeshes.AppendDefault();
  zGetMesh(handle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMesh::GetStaticMetaClass()), 0);
  zCMesh* mesh = zMeshOf(handle);
  zGetMeshBuffer(mesh->m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 0);
  zSTriangleMesh& triangles = zMeshBufferOf(mesh->m_hMeshBuffer)->m_oTriMesh;
  for (int v = 0; v < 3; ++v) triangles.m_aVertices.AppendDefault().m_v3Position = zCVec3(zFloat(v == 1), zFloat(v == 2), 0.0f);
  triangles.m_aTriangles.Append(zSTriangle{0, 1, 2});
  // A loaded buffer refuses vertices outside its stored box, as damaged data.
  zMeshBufferOf(mesh->m_hMeshBuffer)->ComputeBounds();
  geometry.UpdateBox();
  zCMemoryStream stream;
  zCBinarySaver saver;
  if (!saver.Open(stream) || !zSerializeCacheRoot(saver, &geometry)) std::abort();
  saver.CloseFile();
  std::ofstream(root + "Geo/Quad.zgeo", std::ios::binary)
      .write(reinterpret_cast<const char*>(stream.GetData()), std::streamsize(stream.GetSize()));
  return root;
}

void BM_SlidingGeometryFrame(benchmark::State& state) {
  BuildGeometryBenchRegistry();
  const std::string root = WriteQuadGeometry();
  const zCString previousRoot = zGetDataRoot();
  zSetDataRoot(zCStringView::FromSz(root.c_str()));
  zScanArchiveFolders(zEmptyViewA);
  {
    zCGameScene scene;
    std::vector<std::unique_ptr<zCPosRotGo>> owners;
    std::vector<std::unique_ptr<zCGoCptGeometry>> components;
    std::vector<zCVec2ShaderParam*> params;
    std::vector<zCVec2> speeds;
    for (int i = 0; i < kComponents; ++i) {
      owners.push_back(std::make_unique<zCPosRotGo>());
      components.push_back(std::make_unique<zCGoCptGeometry>());
      zCGoCptGeometry& component = *components.back();
      component.m_oGeometryRef.Set("Geo"_zl, "Quad.zgeo"_zl);
      component.m_v2UvSlideSpeed = zCVec2(0.001f * zFloat(i + 1), 0.5f);
      owners.back()->m_pScene = &scene;
      owners.back()->AddComponent("geometry"_zl, &component);
      owners.back()->Register();
      // The component adds its "UvSlide" parameter to the first set of its override record 0.
      params.push_back(dynamic_cast<zCVec2ShaderParam*>(
          component.GetOverride(0).m_oVxParams.FindParam(zShaderParamId("UvSlide"_zl))));
      speeds.push_back(component.m_v2UvSlideSpeed);
      if (!params.back()) std::abort();
    }
    // The updater alone: the scene's other updaters (its graph, its call scheduler) are no part of
    // what is compared.
    zIFrameUpdater* updater = zTGoCptSharedUpdater<zCGoCptGeometry, &zCGoCptGeometry::StepUvSlide>::Find(scene);
    if (!updater) std::abort();
    zSTimePair time{0.016f, 0.0f};
    double updaterTime = 0, plainTime = 0;
    for (auto _ : state) {
      time.m_fTime += time.m_fDt;
      updaterTime += zbench::Seconds([&] { updater->Update(&time); });
      plainTime += zbench::Seconds([&] {
        for (size_t i = 0; i < params.size(); ++i)
          params[i]->Set(zCVec2(speeds[i].m_fX * time.m_fTime, speeds[i].m_fY * time.m_fTime));
      });
      benchmark::DoNotOptimize(params[0]->m_tValue);
    }
    for (auto& owner : owners) owner->Unregister();
    state.counters["updater_over_plainloop"] = updaterTime / plainTime;
  }
  zGetGeometryManager().DestroyAll();
  zGetSkeletonManager().DestroyAll();
  zGetMeshManager().DestroyAll();
  zGetMeshBufferManager().DestroyAll();
  zDestroyAllArchives();
  zSetDataRoot(previousRoot);
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_SlidingGeometryFrame);

}  // namespace

BENCHMARK_MAIN();

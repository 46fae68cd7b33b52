// One texture decal's mesh built among 100 decal-receiving static meshes of 200 triangles each, 5 of
// which overlap the decal box and 95 lie away from it. "builds_per_s" counts builds with the
// per-mesh world-box reject; the counter "reject_over_noreject" is the time of that build over the
// time of the same build with the reject disabled (every triangle of every mesh tested), both
// measured in the same run.
#include "engine/components/zDecalGo.h"
#include "engine/components/zStaticMeshGo.h"

#include "common/files/zResourceImporter.h"
#include "engine/game/zGameLevel.h"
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
#include <memory>
#include <vector>

namespace {

constexpr int kReceivers = 100;
constexpr int kOverlapping = 5;
constexpr zUInt kCells = 10;  // 10 x 10 cells, two triangles each: 200 triangles

void BuildDecalBenchRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      ZBENCH_GEOMETRY_ROWS,               Z_META_ANNOUNCE(zIGameAtom),       Z_META_ANNOUNCE(zIGameComposite),
      Z_META_ANNOUNCE(zIGameObject),      Z_META_ANNOUNCE(zCGameObject),     Z_META_ANNOUNCE(zCPosRotGo),
      Z_META_ANNOUNCE(zCGoComponent),     Z_META_ANNOUNCE(zIGoPtr),          Z_META_ANNOUNCE(zCGoCptGeometry),
      Z_META_ANNOUNCE(zCStaticMeshGO),    Z_META_ANNOUNCE(zIGoState),        Z_META_ANNOUNCE(zCGoStateStaticMesh),
      Z_META_ANNOUNCE(zCDecalGoState),    Z_META_ANNOUNCE(zCDecalGo),        Z_META_ANNOUNCE(zIAccess),
      Z_META_ANNOUNCE(zISnap3dAccess),    Z_META_ANNOUNCE(zCDecalGoSnap3dAdapter),
  };
  if (!zbench::BuildRegistry(kRows)) return;
  zAddResourceManagerAttribute(zGetGeometryManager());
  zAddResourceManagerAttribute(zGetSkeletonManager());
}

// A loaded geometry of one mesh: a 4 x 4 floor at y = 0 facing up, in 200 triangles.
void MakeFloorGeometry(zCResourceHandle& geometryHandle) {
  zGetGeometry(geometryHandle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCGeometry::GetStaticMetaClass()));
  auto* geometry = static_cast<zCGeometry*>(geometryHandle.Peek());
  if (!geometry) std::abort();
  zCResourceHandle& meshHandle = geometry->m_vMeshes.AppendDefault();
  zGetMesh(meshHandle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMesh::GetStaticMetaClass()), 0);
  zCMesh* mesh = zMeshOf(meshHandle);
  zGetMeshBuffer(mesh->m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 0);
  zCMeshBuffer* buffer = zMeshBufferOf(mesh->m_hMeshBuffer);
  zSTriangleMesh& t = buffer->m_oTriMesh;
  for (zUInt i = 0; i <= kCells; ++i) {
    for (zUInt j = 0; j <= kCells; ++j) {
      zSVertex& v = t.m_aVertices.AppendDefault();
      v.m_v3Position = zCVec3(-2.0f + 0.4f * zFloat(i), 0.0f, -2.0f + 0.4f * zFloat(j));
      v.m_v3Normal = zCVec3(0.0f, 1.0f, 0.0f);
    }
  }
  for (zUInt i = 0; i < kCells; ++i) {
    for (zUInt j = 0; j < kCells; ++j) {
      const zUInt a = i * (kCells + 1) + j, b = a + kCells + 1;
      t.m_aTriangles.Append(zSTriangle{a, a + 1, b + 1});
      t.m_aTriangles.Append(zSTriangle{b + 1, b, a});
    }
  }
  buffer->ComputeBounds();
  geometry->UpdateBox();
}

void BM_DecalBuildAmongReceivers(benchmark::State& state) {
  BuildDecalBenchRegistry();
  {
    zCGameLevel level;
    std::vector<std::unique_ptr<zCStaticMeshGO>> receivers;
    for (int i = 0; i < kReceivers; ++i) {
      receivers.push_back(std::make_unique<zCStaticMeshGO>());
      zCStaticMeshGO& receiver = *receivers.back();
      receiver.m_bReceivesDecals = true;
      receiver.m_pLevel = &level;
      receiver.m_oGeometryCpt.m_oGeometryRef.Set("Geo"_zl, "Floor.zgeo"_zl);
      MakeFloorGeometry(receiver.m_oGeometryCpt.m_oGeometryRef.GetHandle());
      // The first five stack under the decal, within its depth; the others stand 10 apart beside it.
      receiver.SetPosition(i < kOverlapping ? zCVec3(0.0f, -0.1f * zFloat(i), 0.0f)
                                            : zCVec3(10.0f * zFloat(i), 0.0f, 10.0f * zFloat(i % 7)));
      level.m_vpGos.Append(&receiver);
    }
    zCDecalGo decal;
    decal.m_pLevel = &level;
    decal.m_v3Position = zCVec3(0.0f, 0.5f, 0.0f);
    zSTriangleMesh rejected, tested;
    double rejectTime = 0, noRejectTime = 0;
    for (auto _ : state) {
      rejectTime += zbench::Seconds([&] { decal.BuildMesh(rejected, false, true); });
      noRejectTime += zbench::Seconds([&] { decal.BuildMesh(tested, false, false); });
      benchmark::DoNotOptimize(rejected.m_aTriangles.GetCount());
      benchmark::DoNotOptimize(tested.m_aTriangles.GetCount());
    }
    if (rejected.GetNbTriangles() != tested.GetNbTriangles() || rejected.GetNbTriangles() == 0) std::abort();
    state.counters["builds_per_s"] = double(state.iterations()) / rejectTime;
    state.counters["noreject_builds_per_s"] = double(state.iterations()) / noRejectTime;
    state.counters["reject_over_noreject"] = rejectTime / noRejectTime;
    level.m_vpGos.Clear();
  }
  zGetGeometryManager().DestroyAll();
  zGetSkeletonManager().DestroyAll();
  zGetMeshManager().DestroyAll();
  zGetMeshBufferManager().DestroyAll();
}
BENCHMARK(BM_DecalBuildAmongReceivers);

}  // namespace

BENCHMARK_MAIN();

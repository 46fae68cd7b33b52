#pragma once
// A level of decal-receiving static meshes around a texture decal: each receiver shows one mesh made
// by the test, held in memory (no file), as a loaded geometry of its own.

#include "engine/components/zDecalGo.h"
#include "engine/components/zStaticMeshGo.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameScene.h"
#include "zGeometryTestData.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

inline bool BuildDecalWorldRegistry() {
  return BuildComponentRegistry({Z_META_ANNOUNCE(zCStaticMeshGO), Z_META_ANNOUNCE(zIGoState),
                                 Z_META_ANNOUNCE(zCGoStateStaticMesh), Z_META_ANNOUNCE(zCDecalGoState),
                                 Z_META_ANNOUNCE(zCDecalGo), Z_META_ANNOUNCE(zIAccess), Z_META_ANNOUNCE(zISnap3dAccess),
                                 Z_META_ANNOUNCE(zCDecalGoSnap3dAdapter)});
}

// A surface sampled over a grid of cells x [x0, x1] by z [z0, z1]: height y(x), normal from the
// slope, each vertex in the colour; two triangles per cell, front faces up.
inline zSTriangleMesh zDecalTestSurface(zFloat x0, zFloat x1, zFloat z0, zFloat z1, zUInt cells,
                                        const std::function<zFloat(zFloat)>& y, const std::function<zFloat(zFloat)>& slope,
                                        const zCColor& colour = zCColor(1.0f, 1.0f, 1.0f, 1.0f)) {
  zSTriangleMesh mesh;
  for (zUInt i = 0; i <= cells; ++i) {
    for (zUInt j = 0; j <= cells; ++j) {
      const zFloat x = x0 + (x1 - x0) * zFloat(i) / zFloat(cells), z = z0 + (z1 - z0) * zFloat(j) / zFloat(cells);
      zSVertex& v = mesh.m_aVertices.AppendDefault();
      v.m_v3Position = zCVec3(x, y(x), z);
      zCVec3 n(-slope(x), 1.0f, 0.0f);
      n.SafeNormalize();
      v.m_v3Normal = n;
      v.m_oColor = colour;
    }
  }
  for (zUInt i = 0; i < cells; ++i) {
    for (zUInt j = 0; j < cells; ++j) {
      const zUInt a = i * (cells + 1) + j, b = a + cells + 1;
      mesh.m_aTriangles.Append(zSTriangle{a, a + 1, b + 1});
      mesh.m_aTriangles.Append(zSTriangle{b + 1, b, a});
    }
  }
  return mesh;
}

// A flat floor at y = 0 of 7 x 7 unit cells, x from -3.25 to 3.75 and z from -3.5 to 3.5: no cell
// edge or diagonal meets a corner or an edge of a default decal's rectangle centred on the origin,
// whose 2 x 2 square overlaps 3 x 3 cells.
inline zSTriangleMesh zDecalTestFloor(const zCColor& colour = zCColor(1.0f, 1.0f, 1.0f, 1.0f)) {
  return zDecalTestSurface(
      -3.25f, 3.75f, -3.5f, 3.5f, 7, [](zFloat) { return 0.0f; }, [](zFloat) { return 0.0f; }, colour);
}

// One triangle whose three stored normals are n.
inline zSTriangleMesh zDecalTestTriangle(const zCVec3& a, const zCVec3& b, const zCVec3& c, const zCVec3& n) {
  zSTriangleMesh mesh;
  for (const zCVec3& p : {a, b, c}) {
    zSVertex& v = mesh.m_aVertices.AppendDefault();
    v.m_v3Position = p;
    v.m_v3Normal = n;
  }
  mesh.m_aTriangles.Append(zSTriangle{0, 1, 2});
  return mesh;
}

// The caller resets the resources once the world is gone (zTestResetResources).
class zCDecalTestWorld {
 public:
  zCDecalTestWorld() {
    m_oDecal.m_pLevel = &m_oLevel;
    m_oDecal.m_pScene = &m_oScene;
    m_oDecal.m_v3Position = zCVec3(0.0f, 0.5f, 0.0f);
  }
  ~zCDecalTestWorld() {
    if (m_oDecal.IsRegistered()) m_oDecal.Unregister();
    m_oLevel.m_vpGos.Clear();
    m_vpReceivers.clear();
  }

  // A static mesh of the level showing the mesh; receiving decals unless told otherwise.
  zCStaticMeshGO& AddReceiver(const zSTriangleMesh& triangles, bool receives = true) {
    m_vpReceivers.push_back(std::make_unique<zCStaticMeshGO>());
    zCStaticMeshGO& receiver = *m_vpReceivers.back();
    receiver.m_bReceivesDecals = receives;
    receiver.m_pLevel = &m_oLevel;
    zCTResourceRef<zCGeometry>& ref = receiver.m_oGeometryCpt.m_oGeometryRef;
    ref.Set("Geo"_zl, "Surface.zgeo"_zl);
    zCResourceHandle& geometryHandle = ref.GetHandle();
    zGetGeometry(geometryHandle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCGeometry::GetStaticMetaClass()));
    auto* geometry = static_cast<zCGeometry*>(geometryHandle.Peek());
    zCResourceHandle& meshHandle = geometry->m_vMeshes.AppendDefault();
    zGetMesh(meshHandle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMesh::GetStaticMetaClass()), 0);
    zCMesh* mesh = zMeshOf(meshHandle);
    zGetMeshBuffer(mesh->m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 0);
    zCMeshBuffer* buffer = zMeshBufferOf(mesh->m_hMeshBuffer);
    buffer->m_oTriMesh = triangles;
    buffer->ComputeBounds();
    geometry->UpdateBox();
    m_oLevel.m_vpGos.Append(&receiver);
    return receiver;
  }

  // The decal's registration as the scene makes it: Register, then PostRegister.
  void RegisterDecal() {
    m_oDecal.Register();
    m_oDecal.PostRegister();
  }
  // The mesh the registered decal shows.
  const zSTriangleMesh& Shown() const { return zMeshBufferOf(m_oDecal.GetMeshBuffer())->m_oTriMesh; }

  zCGameScene m_oScene;
  zCGameLevel m_oLevel;
  zCDecalGo m_oDecal;
  std::vector<std::unique_ptr<zCStaticMeshGO>> m_vpReceivers;
};

// A fresh world per test; the resources go once it is gone.
class zCDecalWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildDecalWorldRegistry();
    m_oWorld.emplace();
  }
  void TearDown() override {
    m_oWorld.reset();
    zTestResetResources();
  }
  // Starts again from an empty world.
  void Renew() {
    m_oWorld.reset();
    zTestResetResources();
    m_oWorld.emplace();
  }
  zCDecalGo& Decal() { return m_oWorld->m_oDecal; }
  // The decal's mesh built from the level as it stands.
  zSTriangleMesh Build() {
    zSTriangleMesh mesh;
    EXPECT_TRUE(Decal().BuildMesh(mesh, false));
    return mesh;
  }

  std::optional<zCDecalTestWorld> m_oWorld;
};

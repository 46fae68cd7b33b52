#include "game/hud/zVhManualMesh.h"

#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr zFloat kPi = std::numbers::pi_v<zFloat>;

// A loaded material made in memory, as the content library's are once loaded.
struct zSLoadedMaterial {
  zCTResourceRef<zCMaterial> ref;
  zSLoadedMaterial() {
    zGetMaterial(ref.GetHandle(), zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  }
  zCMaterial* Get() const { return ref.Peek(); }
};

const zSTriangleMesh& Strip(const zCVhManualMesh& mesh) {
  return static_cast<zCMeshBuffer*>(mesh.m_hMeshBuffer.Peek())->m_oTriMesh;
}

zFloat DistanceXZ(const zCVec3& a, const zCVec3& centre) { return std::hypot(a.m_fX - centre.m_fX, a.m_fZ - centre.m_fZ); }

TEST(zVhManualMesh, CreateBuildsMeshGeometryAndGraphicAndCreatingAgainLetsTheFirstGo) {
  zSLoadedMaterial material;
  ASSERT_NE(material.Get(), nullptr);
  const zUInt materialUses = material.Get()->GetUseCount();
  zCBasic3dGraphNode node;
  zCVhManualMesh mesh;
  EXPECT_FALSE(mesh.HasGeometry());
  EXPECT_EQ(mesh.m_pGraphic, nullptr);

  ASSERT_TRUE(mesh.Create(&node, material.ref, "RangeArc"_zl));
  ASSERT_EQ(node.GetObjectCount(), 1u);
  EXPECT_EQ(node.GetFirstObject(), mesh.m_pGraphic);
  auto* geometry = static_cast<zCGeometry*>(mesh.m_hGeometry.Peek());
  ASSERT_EQ(geometry->GetMeshCount(), 1u);
  auto* drawn = static_cast<zCMesh*>(geometry->GetMesh(0).Peek());
  EXPECT_EQ(drawn, mesh.m_hMesh.Peek());
  EXPECT_EQ(drawn->m_hMeshBuffer.Peek(), mesh.m_hMeshBuffer.Peek());
  EXPECT_EQ(drawn->m_hMaterial.Peek(), material.Get());
  EXPECT_EQ(material.Get()->GetUseCount(), materialUses + 1);
  ASSERT_EQ(mesh.m_pGraphic->GetGeometryCount(), 1u);
  EXPECT_EQ(mesh.m_pGraphic->GetGeometry(0).Peek(), geometry);

  // The holder and the graphic object hold the first geometry; creating again lets both go.
  zCResourceHandle kept = mesh.m_hGeometry;
  EXPECT_EQ(geometry->GetUseCount(), 3u);
  ASSERT_TRUE(mesh.Create(&node, material.ref, "RangeArc"_zl));
  EXPECT_EQ(node.GetObjectCount(), 1u) << "the first graphic object left the node";
  EXPECT_NE(mesh.m_hGeometry.Peek(), geometry);
  EXPECT_EQ(geometry->GetUseCount(), 1u) << "only the test's own handle is left";
  kept.Release();

  mesh.Clear();
  EXPECT_EQ(node.GetObjectCount(), 0u);
  EXPECT_EQ(mesh.m_pGraphic, nullptr);
  EXPECT_TRUE(mesh.m_hGeometry.IsEmpty());
  EXPECT_TRUE(mesh.m_hMesh.IsEmpty());
  EXPECT_TRUE(mesh.m_hMeshBuffer.IsEmpty());
}

TEST(zVhManualMesh, AMaterialThatIsNotLoadedIsToldOnceAndLeavesTheMeshEmpty) {
  // A path of its own each run: the report is once per path for the whole process.
  static int s_iRun = 0;
  const std::string stream = "nowhere/ManualMeshMaterial" + std::to_string(++s_iRun) + ".mat";
  zCTResourceRef<zCMaterial> missing;
  missing.m_sArchive = "Zt"_zl;
  missing.m_sStream = zCString(zCStringView::FromSz(stream.c_str()));
  missing.m_bNull = 0;
  zCBasic3dGraphNode node;
  zCVhManualMesh mesh;
  for (int attempt = 0; attempt < 2; ++attempt) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mesh.Create(&node, missing, "Arc"_zl));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(zTestErrorLines(errors), attempt == 0 ? 1 : 0) << errors;
    EXPECT_FALSE(mesh.HasGeometry());
    EXPECT_EQ(mesh.m_pGraphic, nullptr);
    EXPECT_EQ(node.GetObjectCount(), 0u);
  }
}

TEST(zVhManualMesh, AnArcIsAStripOfPairsAcrossItsWidthAndClearingEmptiesIt) {
  zSLoadedMaterial material;
  zCBasic3dGraphNode node;
  zCVhManualMesh mesh;
  ASSERT_TRUE(mesh.Create(&node, material.ref, "Arc"_zl));
  const zCVec3 centre(1, 2, 3);
  const zCColor colour(0.0f, 1.0f, 0.9294f, 1.0f);
  // A half turn from 0 the short (positive) way, 128 segments a turn: 65 segments.
  mesh.BuildArcBetween(centre, 1.0f, 3.0f, 0.0f, kPi * 0.999f, 0, 0, 0, 0, colour);
  const zSTriangleMesh& strip = Strip(mesh);
  ASSERT_EQ(strip.GetNbVertices(), 2u * 64 + 2);
  ASSERT_EQ(strip.GetNbTriangles(), 2u * 64);
  EXPECT_EQ(strip.m_aTriangles[2].m_uIndex0, 2u);
  EXPECT_EQ(strip.m_aTriangles[3].m_uIndex0, 4u);
  EXPECT_EQ(strip.m_aTriangles[3].m_uIndex2, 5u);
  for (zUInt32 i = 0; i < strip.GetNbVertices(); ++i) {
    const zSVertex& v = strip.m_aVertices[i];
    EXPECT_NEAR(DistanceXZ(v.m_v3Position, centre), i % 2 == 0 ? 1.0f : 3.0f, 1e-4f) << i;
    EXPECT_EQ(v.m_v3Position.m_fY, 2.0f);
    EXPECT_EQ(v.m_oColor, colour);
    EXPECT_EQ(v.m_v2TexCoord.m_fY, i % 2 == 0 ? 1.0f : 0.0f);
  }
  // The first pair at the start angle (+z), the last at the end (-z side), u from 0 to 1.
  EXPECT_NEAR(strip.m_aVertices[1].m_v3Position.m_fZ, 6.0f, 1e-4f);
  EXPECT_NEAR(strip.m_aVertices[2 * 64 + 1].m_v3Position.m_fZ, 0.0f, 1e-2f);
  EXPECT_EQ(strip.m_aVertices[0].m_v2TexCoord.m_fX, 0.0f);
  EXPECT_NEAR(strip.m_aVertices[2 * 64].m_v2TexCoord.m_fX, 1.0f, 1e-6f);

  // Faded ends: the second pair sits one fade length in, at u = the fade ratio.
  mesh.BuildArcBetween(centre, 1.85f, 2.15f, 0.0f, kPi * 0.5f, 0, 0, 0.2f, 0.49f, zCColor(1, 1, 1, 1));
  const zSTriangleMesh& faded = Strip(mesh);
  const zUInt32 k = zUInt32(128 * (kPi * 0.5f - 0.2f) / (2 * kPi)) + 3;
  ASSERT_EQ(faded.GetNbVertices(), 2 * k + 2);
  EXPECT_NEAR(faded.m_aVertices[2].m_v2TexCoord.m_fX, 0.49f, 1e-6f);
  EXPECT_NEAR(std::atan2(faded.m_aVertices[2].m_v3Position.m_fX - 1, faded.m_aVertices[2].m_v3Position.m_fZ - 3), 0.1f, 1e-4f);
  EXPECT_NEAR(faded.m_aVertices[2 * k - 2].m_v2TexCoord.m_fX, 0.51f, 1e-6f);

  // The long way asked for the shorter one runs backwards from the start.
  mesh.BuildArc(centre, 2.0f, 0.0f, kPi * 1.5f, 1.0f, 128, 0, 0, 0, 0, colour);
  const zSTriangleMesh& backwards = Strip(mesh);
  EXPECT_EQ(backwards.GetNbVertices(), 2u * 33 + 2);
  EXPECT_LT(backwards.m_aVertices[2].m_v3Position.m_fX, 1.0f) << "towards -x: the other way round";
  EXPECT_NEAR(DistanceXZ(backwards.m_aVertices[0].m_v3Position, centre), 2.5f, 1e-4f) << "the outer one first";

  mesh.ClearGeometry();
  EXPECT_EQ(Strip(mesh).GetNbVertices(), 0u);
  EXPECT_EQ(Strip(mesh).m_aVertices.GetCapacity(), 0u);
  EXPECT_EQ(Strip(mesh).m_aTriangles.GetCapacity(), 0u);
  mesh.Clear();
}

}  // namespace

/*
 * Checks the calculations on mesh data: bounds, normals, tangents, areas, random points, baked
 * light and skin weights. The inputs are a few vertices with simple coordinates, so most results
 * can be compared exactly. The functions are static and work on the mesh or vertex array passed
 * in, and several tests plant old values first to show which fields are overwritten and which are
 * kept.
 */
#include "common/math/zTriangleMesh.h"

#include "common/math/zRandom.h"

#include <gtest/gtest.h>

TEST(zTriangleMesh, ADefaultVertexIsWhiteWithoutSkinWeights) {
  const zSVertex v;
  EXPECT_EQ(v.m_oColor, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  for (zInt i = 0; i < 4; ++i) {
    EXPECT_EQ(v.m_aSkinBones[i], 0);
    EXPECT_EQ(v.m_aSkinWeights[i], 0.0f);
  }
  EXPECT_EQ(v.m_v3Position, zCVec3::Zero);
  EXPECT_EQ(v.m_v3Binormal, zCVec3::Zero);
  EXPECT_EQ(v.m_v2TexCoord, zCVec2());
}

namespace {

zSVertex At(zFloat x, zFloat y, zFloat z, zFloat u = 0.0f, zFloat v = 0.0f) {
  zSVertex vertex;
  vertex.m_v3Position = {x, y, z};
  vertex.m_v2TexCoord = {u, v};
  return vertex;
}

void AddTriangle(zSTriangleMesh& mesh, zUInt a, zUInt b, zUInt c) { mesh.m_aTriangles.Append({a, b, c}); }

} // namespace

TEST(zTriangleMeshData, TheBoxOfOneVertexIsThatPointAndOfNoVertexTheEmptyBox) {
  zSTriangleMesh mesh;
  zCBox3 box;
  zSTriangleMesh::ComputeBox(mesh, box);
  // With no vertices the box must still be written, as an empty one; a zero box would wrongly
  // include the origin.
  EXPECT_TRUE(box.IsEmpty());
  mesh.m_aVertices.Append(At(1.0f, 2.0f, 3.0f));
  zSTriangleMesh::ComputeBox(mesh, box);
  EXPECT_EQ(box, zCBox3(zCVec3(1.0f, 2.0f, 3.0f)));
  mesh.m_aVertices.Append(At(-1.0f, 5.0f, 0.0f));
  zSTriangleMesh::ComputeBox(mesh, box);
  EXPECT_EQ(box, zCBox3(-1.0f, 2.0f, 0.0f, 1.0f, 5.0f, 3.0f));
}

TEST(zTriangleMeshData, NormalsOfAFlatTrianglePointUpAndDegenerateFacesAddNoNaN) {
  zSTriangleMesh mesh;
  // The first face spans +Z and then +X, and Z x X = +Y, so this corner order makes its normal
  // point up.
  for (const zSVertex& v : {At(0, 0, 0), At(0, 0, 1), At(1, 0, 0), At(2, 0, 0)}) mesh.m_aVertices.Append(v);
  AddTriangle(mesh, 0, 1, 2);
  // Collinear: a zero cross product.
  AddTriangle(mesh, 0, 2, 3);
  zSTriangleMesh::ComputeNormals(mesh);
  // Vertices 0 and 2 also belong to the collinear face, whose zero cross product leaves their sum
  // unchanged.
  for (zUInt i = 0; i < 3; ++i) EXPECT_EQ(mesh.m_aVertices[i].m_v3Normal, zCVec3(0.0f, 1.0f, 0.0f)) << i;
  // Only in the degenerate face: no direction, and no NaN either.
  EXPECT_EQ(mesh.m_aVertices[3].m_v3Normal, zCVec3::Zero);
}

TEST(zTriangleMeshData, TangentsFollowUAndBinormalsTheNegativeVDerivative) {
  zSTriangleMesh mesh;
  for (const zSVertex& v : {At(0, 0, 0, 0, 0), At(1, 0, 0, 1, 0), At(0, 0, 1, 0, 1)}) mesh.m_aVertices.Append(v);
  AddTriangle(mesh, 0, 1, 2);
  // An old tangent must be replaced; if it were added to, this vertex would differ from the other
  // two.
  mesh.m_aVertices[0].m_v3Tangent = {5.0f, 5.0f, 5.0f};
  zSTriangleMesh::ComputeTangents(mesh);
  for (const zSVertex& v : mesh.m_aVertices) {
    // Here u grows along +X and v along +Z. The expected tangent is +Z, the way v grows, and the
    // binormal is -X, against the growth of u.
    EXPECT_EQ(v.m_v3Tangent, zCVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(v.m_v3Binormal, zCVec3(-1.0f, 0.0f, 0.0f));
  }
}

TEST(zTriangleMeshData, TriangleAreaAndRandomPointsStayOnTheTriangle) {
  zSTriangleMesh mesh;
  for (const zSVertex& v : {At(0, 0, 0), At(2, 0, 0), At(0, 0, 2)}) mesh.m_aVertices.Append(v);
  AddTriangle(mesh, 0, 1, 2);
  EXPECT_EQ(zSTriangleMesh::GetTriangleArea(0, mesh), 2.0f);
  // A fixed seed makes the 200 points the same on each run.
  zSrand(3u);
  for (zInt i = 0; i < 200; ++i) {
    zCVec3 p;
    zSTriangleMesh::RandomPointOnTriangle(0, mesh, p);
    EXPECT_EQ(p.m_fY, 0.0f);
    EXPECT_GE(p.m_fX, 0.0f);
    EXPECT_GE(p.m_fZ, 0.0f);
    // The long side lies on x + z = 2; the small margin allows for rounding in the weighted sum of
    // corners.
    EXPECT_LE(p.m_fX + p.m_fZ, 2.0f + 1e-5f);
  }
}

TEST(zTriangleMeshData, BakedLightBrightensFacesTurnedToTheLightAndKeepsBlackBlack) {
  zSTriangleMesh mesh;
  mesh.m_aVertices.Append(At(0, 0, 0));
  mesh.m_aVertices.Append(At(0, 0, 0));
  mesh.m_aVertices.Append(At(0, 0, 0));
  mesh.m_aVertices[0].m_v3Normal = {0.0f, 1.0f, 0.0f};
  mesh.m_aVertices[0].m_oColor = {0.5f, 0.5f, 0.5f, 0.25f};
  mesh.m_aVertices[1].m_v3Normal = {0.0f, -1.0f, 0.0f};
  mesh.m_aVertices[1].m_oColor = {0.5f, 0.5f, 0.5f, 0.25f};
  mesh.m_aVertices[2].m_v3Normal = {0.0f, 1.0f, 0.0f};
  mesh.m_aVertices[2].m_oColor = {0.0f, 0.0f, 0.0f, 1.0f};
  // Light shining down onto the upward normals.
  zSTriangleMesh::BakeDirectionalLight({0.0f, -1.0f, 0.0f}, mesh, {1.0f, 4.0f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f});
  // The vertex colour is multiplied by ambient plus light and capped at 1: red is 0.5 * (0.5 + 1)
  // = 0.75, and green would be 0.5 * (0.5 + 4) = 2.25, cut to 1. Alpha stays as it was.
  EXPECT_EQ(mesh.m_aVertices[0].m_oColor, zCColor(0.75f, 1.0f, 0.5f, 0.25f));
  // A face turned away gets the ambient part alone, 0.5 * 0.5 = 0.25; the negative dot product
  // must not darken it further.
  EXPECT_EQ(mesh.m_aVertices[1].m_oColor, zCColor(0.25f, 0.25f, 0.25f, 0.25f));
  EXPECT_EQ(mesh.m_aVertices[2].m_oColor, zCColor(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST(zTriangleMeshData, SkinWeightsFallWithDistanceAndABoneUnderTheVertexTakesItWhole) {
  zCTArray<zCVec3> bones;
  bones.Append({0.0f, 0.0f, 3.0f}); // distance 3, not among the two nearest
  bones.Append({0.0f, 2.0f, 0.0f}); // distance 2
  bones.Append({1.0f, 0.0f, 0.0f}); // distance 1
  zCTArray<zSVertex> vertices;
  vertices.Append(At(0, 0, 0));
  // Old bone numbers in slots beyond the two requested; they must be cleared to 0.
  vertices[0].m_aSkinBones[2] = 7;
  vertices[0].m_aSkinBones[3] = 7;
  vertices[0].m_aSkinWeights[3] = 0.5f;
  vertices.Append(At(0, 2, 0));
  zSTriangleMesh::ComputeSkinWeights(vertices, bones, 1.0f, 2);

  const zSVertex& v = vertices[0];
  EXPECT_EQ(v.m_aSkinBones[0], 2);
  EXPECT_EQ(v.m_aSkinBones[1], 1);
  // The weights are inverse distances scaled to a sum of 1: 1/1 and 1/2 add up to 3/2, which gives
  // 2/3 and 1/3. The nearest bone comes first.
  EXPECT_FLOAT_EQ(v.m_aSkinWeights[0], 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(v.m_aSkinWeights[1], 1.0f / 3.0f);
  EXPECT_EQ(v.m_aSkinBones[2], 0);
  EXPECT_EQ(v.m_aSkinBones[3], 0);
  EXPECT_EQ(v.m_aSkinWeights[3], 0.5f); // unused slots keep their weights

  // This vertex sits exactly on bone 1, where the inverse of distance 0 would be infinite, so the
  // bone gets the full weight instead.
  const zSVertex& on = vertices[1];
  EXPECT_EQ(on.m_aSkinBones[0], 1);
  EXPECT_EQ(on.m_aSkinWeights[0], 1.0f);
  EXPECT_EQ(on.m_aSkinWeights[1], 0.0f);
}

TEST(zTriangleMeshData, ClearingTheGeometryKeepsBoneNamesAndName) {
  zSTriangleMesh mesh;
  mesh.m_aVertices.Append(At(0, 0, 0));
  AddTriangle(mesh, 0, 0, 0);
  mesh.m_asBoneNames.Append("root"_zl);
  mesh.m_sDbgName = "hull"_zl;
  zSTriangleMesh::ClearGeometry(mesh);
  // Zero capacity means the vertex storage itself is released, not just emptied.
  EXPECT_EQ(mesh.m_aVertices.GetCapacity(), 0u);
  EXPECT_EQ(mesh.m_aTriangles.GetCount(), 0u);
  EXPECT_EQ(mesh.m_asBoneNames.GetCount(), 1u);
  EXPECT_EQ(mesh.m_sDbgName, "hull"_zl);
}

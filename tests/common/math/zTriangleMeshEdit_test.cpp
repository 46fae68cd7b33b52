/*
 * Checks the operations that build and edit triangle meshes: welding, removing unused parts,
 * splitting by bones, appending, sweeping and the ready-made shapes. Small meshes are filled by
 * hand or by a builder, edited, and then compared through their flattened index list, since most
 * edits must renumber triangles when vertices move. Expected lists fix the exact order of vertices
 * and triangles, so a change that only reorders the output fails here too.
 */
#include "common/math/zMatrix4.h"
#include "common/math/zTriangleMesh.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

zSVertex At(zFloat x, zFloat y, zFloat z) {
  zSVertex v;
  v.m_v3Position = {x, y, z};
  return v;
}

// Flattens the triangles in order, three indices apiece, so one comparison covers triangle order,
// winding and first corner.
std::vector<zUInt> Indices(const zSTriangleMesh& mesh) {
  std::vector<zUInt> out;
  for (const zSTriangle& t : mesh.m_aTriangles) out.insert(out.end(), {t.m_uIndex0, t.m_uIndex1, t.m_uIndex2});
  return out;
}

// One vertex skinned to a single bone with full weight.
zSVertex OnBone(zFloat x, zUInt8 bone) {
  zSVertex v = At(x, 0.0f, 0.0f);
  v.m_aSkinBones[0] = bone;
  v.m_aSkinWeights[0] = 1.0f;
  return v;
}

// Gives each bone one triangle of its own, with three coincident vertices, so bone b owns vertices
// 3b to 3b + 2. The bone number is stored in a byte, which limits boneCount to 256.
zSTriangleMesh MeshWithBones(zUInt boneCount) {
  zSTriangleMesh mesh;
  for (zUInt b = 0; b < boneCount; ++b) {
    zCString name;
    name.Format("bone%u", b);
    mesh.m_asBoneNames.Append(name);
    const zUInt a = mesh.m_aVertices.GetCount();
    for (zInt k = 0; k < 3; ++k) mesh.m_aVertices.Append(OnBone(static_cast<zFloat>(b), static_cast<zUInt8>(b)));
    mesh.m_aTriangles.Append({a, a + 1, a + 2});
  }
  return mesh;
}

} // namespace

TEST(zTriangleMeshEdit, WeldingIgnoresSkinAndTangentsButKeepsColoursApart) {
  zSTriangleMesh mesh;
  zSVertex a = At(1, 2, 3), b = At(1, 2, 3), c = At(1, 2, 3), d = At(0, 0, 0);
  b.m_v3Tangent = {1.0f, 0.0f, 0.0f};
  b.m_aSkinWeights[0] = 0.5f;
  c.m_oColor = {1.0f, 0.0f, 0.0f, 1.0f};
  // The order here differs from the names: a is vertex 0, d is 1, b is 2 and c is 3.
  for (const zSVertex& v : {a, d, b, c}) mesh.m_aVertices.Append(v);
  mesh.m_aTriangles.Append({0, 1, 2});
  mesh.m_aTriangles.Append({2, 3, 1});
  EXPECT_EQ(zSTriangleMesh::Weld(mesh), 1u);
  ASSERT_EQ(mesh.GetNbVertices(), 3u);
  // The first of the equal vertices stays, with its own tangent; kept vertices keep their order.
  EXPECT_EQ(mesh.m_aVertices[0].m_v3Tangent, zCVec3::Zero);
  EXPECT_EQ(mesh.m_aVertices[1].m_v3Position, zCVec3::Zero);
  EXPECT_EQ(mesh.m_aVertices[2].m_oColor, zCColor(1.0f, 0.0f, 0.0f, 1.0f));
  // Vertex 2 merges into 0 and vertex 3 moves down to 2, so {0, 1, 2} becomes {0, 1, 0} and {2, 3,
  // 1} becomes {0, 2, 1}. The first triangle has collapsed to a line but stays in the list;
  // welding does not drop it.
  EXPECT_EQ(Indices(mesh), (std::vector<zUInt>{0, 1, 0, 0, 2, 1}));
}

TEST(zTriangleMeshEdit, ExhaustiveAndHashedWeldingAgreeOnEitherSideOfTheThreshold) {
  auto make = [](zUInt count) {
    zSTriangleMesh mesh;
    for (zUInt i = 0; i < count; ++i) {
      // Five distinct positions spread over the grid, negative cells included, and a colour
      // difference in one bucket.
      zSVertex v = At(static_cast<zFloat>(i % 5) - 2.0f, static_cast<zFloat>(i % 5) * 0.001f, 7.0f);
      if (i % 7 == 0) v.m_oColor.m_fG = 0.5f;
      mesh.m_aVertices.Append(v);
    }
    // Up to two vertices at the end may belong to no triangle; they take part in the welding all
    // the same.
    for (zUInt i = 0; i + 2 < count; i += 3) mesh.m_aTriangles.Append({i, i + 1, i + 2});
    return mesh;
  };
  // One count sits at the threshold and the other just above it. Both explicit routines run at
  // each count, so their results must match whichever one Weld picks.
  for (zUInt count : {zSTriangleMesh::kWeldHashThreshold, zSTriangleMesh::kWeldHashThreshold + 1}) {
    zSTriangleMesh welded = make(count), exact = make(count), hashed = make(count);
    zCBox3 box;
    // The hashed routine takes the bounds of the positions from its caller, so they have to be
    // computed before the vertices are welded.
    zSTriangleMesh::ComputeBox(hashed, box);
    const zUInt removed = zSTriangleMesh::Weld(welded);
    EXPECT_EQ(zSTriangleMesh::WeldExact(exact.m_aVertices, exact.m_aTriangles), removed);
    EXPECT_EQ(zSTriangleMesh::WeldHashed(box, hashed.m_aVertices, hashed.m_aTriangles), removed);
    // Five positions times two green values leave ten different vertices.
    EXPECT_EQ(welded.GetNbVertices(), 10u);
    EXPECT_EQ(Indices(welded), Indices(exact));
    EXPECT_EQ(Indices(welded), Indices(hashed));
    for (zUInt i = 0; i < welded.GetNbVertices(); ++i) {
      EXPECT_TRUE(zSTriangleMesh::AreWeldEqual(welded.m_aVertices[i], hashed.m_aVertices[i]));
    }
  }
}

TEST(zTriangleMeshEdit, HashedWeldingOfAFlatMeshStillFindsEqualVertices) {
  // All positions share y: that axis's scale is infinite and every cell lands in the last one.
  zSTriangleMesh mesh;
  // Vertex 2 repeats vertex 0. The last vertex differs from vertex 1 only in z and must stay.
  for (zSVertex v : {At(0, 1, 0), At(1, 1, 0), At(0, 1, 0), At(1, 1, 1)}) mesh.m_aVertices.Append(v);
  mesh.m_aTriangles.Append({0, 1, 2});
  EXPECT_EQ(zSTriangleMesh::WeldVerticesInGrid(mesh), 1u);
  EXPECT_EQ(Indices(mesh), (std::vector<zUInt>{0, 1, 0}));
}

TEST(zTriangleMeshEdit, UnusedVerticesAndBonesAreRemovedAndTheRestRenumbered) {
  zSTriangleMesh mesh;
  for (const char* n : {"a", "b", "c", "d"}) mesh.m_asBoneNames.Append(zCString(n));
  mesh.m_aVertices.Append(OnBone(0, 3));
  mesh.m_aVertices.Append(OnBone(1, 1)); // never in a triangle
  mesh.m_aVertices.Append(OnBone(2, 1));
  mesh.m_aVertices[2].m_aSkinBones[1] = 2; // weight 0: does not count as use
  // Repeating vertex 2 is enough to mark it as used; vertex 1 is left out.
  mesh.m_aTriangles.Append({0, 2, 2});

  EXPECT_EQ(zSTriangleMesh::RemoveUnusedVertices(mesh), 1u);
  // With vertex 1 gone, old vertex 2 takes index 1.
  EXPECT_EQ(Indices(mesh), (std::vector<zUInt>{0, 1, 1}));
  EXPECT_EQ(mesh.m_aVertices[1].m_v3Position.m_fX, 2.0f);

  // Only bones 1 and 3 carry weight, so "a" and "c" go; bone 1 becomes 0 and bone 3 becomes 1 in
  // the vertices.
  EXPECT_EQ(zSTriangleMesh::RemoveUnusedBones(mesh), 2u);
  ASSERT_EQ(mesh.m_asBoneNames.GetCount(), 2u);
  EXPECT_EQ(mesh.m_asBoneNames[0], "b"_zl);
  EXPECT_EQ(mesh.m_asBoneNames[1], "d"_zl);
  EXPECT_EQ(mesh.m_aVertices[0].m_aSkinBones[0], 1);
  EXPECT_EQ(mesh.m_aVertices[1].m_aSkinBones[0], 0);
  EXPECT_EQ(mesh.m_aVertices[1].m_aSkinBones[1], 2); // unweighted slot untouched
}

TEST(zTriangleMeshEdit, FortySevenBonesStayWholeAndFortyEightAreSplit) {
  zCTArray<zSTriangleMesh*> parts;
  // A false result means that no split was needed, and the output list stays empty; the caller
  // goes on using the whole mesh.
  EXPECT_FALSE(zSTriangleMesh::SplitByBones(MeshWithBones(47), parts));
  EXPECT_EQ(parts.GetCount(), 0u);

  const zSTriangleMesh mesh = MeshWithBones(48);
  ASSERT_TRUE(zSTriangleMesh::SplitByBones(mesh, parts));
  ASSERT_EQ(parts.GetCount(), 2u);
  EXPECT_EQ(parts[0]->m_asBoneNames.GetCount(), 47u);
  EXPECT_EQ(parts[0]->GetNbTriangles(), 47u);
  ASSERT_EQ(parts[1]->m_asBoneNames.GetCount(), 1u);
  EXPECT_EQ(parts[1]->m_asBoneNames[0], "bone47"_zl);
  // Bone bytes become positions in the part's own list.
  EXPECT_EQ(parts[0]->m_aVertices[3 * 46].m_aSkinBones[0], 46);
  EXPECT_EQ(parts[1]->m_aVertices[0].m_aSkinBones[0], 0);
  EXPECT_EQ(Indices(*parts[1]), (std::vector<zUInt>{0, 1, 2}));
  // The source is left as it was, with 48 * 3 vertices.
  EXPECT_EQ(mesh.GetNbVertices(), 144u);
  // The parts are allocated with new and belong to the caller, who must delete them.
  for (zSTriangleMesh* part : parts) delete part;
}

TEST(zTriangleMeshEdit, UnsharingGivesEveryTriangleItsOwnCorners) {
  zSTriangleMesh mesh;
  for (zSVertex v : {At(0, 0, 0), At(1, 0, 0), At(0, 1, 0), At(1, 1, 0)}) mesh.m_aVertices.Append(v);
  mesh.m_aTriangles.Append({0, 1, 2});
  mesh.m_aTriangles.Append({2, 1, 3});
  EXPECT_FALSE(zSTriangleMesh::HasUnsharedVertices(mesh));
  zSTriangleMesh::Unshare(mesh);
  EXPECT_TRUE(zSTriangleMesh::HasUnsharedVertices(mesh));
  // Corners are copied in triangle order, so the indices simply count up. New vertex 3 is a copy
  // of old vertex 2, the first corner of the second triangle.
  EXPECT_EQ(Indices(mesh), (std::vector<zUInt>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(mesh.m_aVertices[3].m_v3Position, zCVec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(mesh.m_aVertices[5].m_v3Position, zCVec3(1.0f, 1.0f, 0.0f));
}

TEST(zTriangleMeshEdit, AppendingOffsetsIndicesAndTransformsOnlyTheNewVertices) {
  zSTriangleMesh dst, src;
  zSTriangleMesh::AddTriangle(dst);
  zSVertex* v = zSTriangleMesh::AddTriangle(src);
  v[0].m_v3Position = {1.0f, 0.0f, 0.0f};
  v[0].m_v3Normal = {2.0f, 0.0f, 0.0f};
  src.m_asBoneNames.Append("spine"_zl);
  zCMatrix4 m;
  // The matrix turns +X into +Y and then moves by 10 along x, so (1, 0, 0) lands at (10, 1, 0).
  zCMatrix4::SetAxesAndPosition(m, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 0, 0});
  zSTriangleMesh::AppendTransformed(src, dst, m);
  EXPECT_EQ(Indices(dst), (std::vector<zUInt>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(dst.m_aVertices[0].m_v3Position, zCVec3::Zero);
  EXPECT_EQ(dst.m_aVertices[3].m_v3Position, zCVec3(10.0f, 1.0f, 0.0f));
  // A normal is a direction: it is turned but not moved, hence no 10 in x.
  EXPECT_EQ(dst.m_aVertices[3].m_v3Normal, zCVec3(0.0f, 2.0f, 0.0f)); // not renormalised
  // The destination had no bone names, so the one it has now came from the source.
  EXPECT_EQ(dst.m_asBoneNames.GetCount(), 1u);
}

TEST(zTriangleMeshEdit, MovingLeavesTheSourceEmptyAndCopyingLeavesItAlone) {
  zSTriangleMesh src, moved, copied;
  zSTriangleMesh::AddQuadIndices(src);
  src.m_sDbgName = zCString("panel");
  // The copy has to come before the move, which empties the source.
  zSTriangleMesh::CopyFrom(src, copied);
  zSTriangleMesh::MoveFrom(src, moved);
  for (const zSTriangleMesh* m : {&moved, &copied}) {
    EXPECT_EQ(m->GetNbVertices(), 4u);
    EXPECT_EQ(m->GetNbTriangles(), 2u);
    EXPECT_EQ(m->m_sDbgName, "panel"_zl);
  }
  // The capacity is checked rather than the count: the source must hold no storage at all, not
  // just an empty list.
  EXPECT_EQ(src.m_aVertices.GetCapacity(), 0u);
  EXPECT_EQ(src.m_aTriangles.GetCapacity(), 0u);
  EXPECT_EQ(src.m_sDbgName.GetLength(), 0u);
}

TEST(zTriangleMeshEdit, SmallTrianglesGoAndAThresholdOfZeroRemovesNothing) {
  zSTriangleMesh mesh;
  for (zSVertex v : {At(0, 0, 0), At(1, 0, 0), At(0, 1, 0), At(0.1f, 0, 0), At(0, 0.1f, 0)}) mesh.m_aVertices.Append(v);
  mesh.m_aTriangles.Append({0, 3, 4}); // area 0.005
  mesh.m_aTriangles.Append({0, 0, 1}); // area 0
  mesh.m_aTriangles.Append({0, 1, 2}); // area 0.5
  // Even the triangle of area 0 survives, because an area has to be below the threshold, not equal
  // to it. This call must run first, as the next one changes the mesh.
  EXPECT_EQ(zSTriangleMesh::RemoveSmallTriangles(mesh, 0.0f), 0u);
  EXPECT_EQ(zSTriangleMesh::RemoveSmallTriangles(mesh, 0.01f), 2u);
  EXPECT_EQ(Indices(mesh), (std::vector<zUInt>{0, 1, 2}));
}

TEST(zTriangleMeshEdit, TheBoxHasSixteenWhiteVerticesAndTwelveTriangles) {
  zSTriangleMesh mesh;
  // Puts geometry in the mesh beforehand; the counts below show that SetBox replaces it instead of
  // adding to it.
  zSTriangleMesh::AddTriangle(mesh);
  zSTriangleMesh::SetBox(mesh, {0, 0, 0}, {2, 3, 4});
  ASSERT_EQ(mesh.GetNbVertices(), 16u);
  ASSERT_EQ(mesh.GetNbTriangles(), 12u);
  // The sizes 2, 3 and 4 differ, so mixing up two axes would show in this corner and in the
  // texture coordinates.
  EXPECT_EQ(mesh.m_aVertices[6].m_v3Position, zCVec3(2.0f, 3.0f, 4.0f));
  EXPECT_EQ(mesh.m_aVertices[6].m_v2TexCoord, zCVec2(6.0f, 3.0f));
  EXPECT_EQ(mesh.m_aVertices[10].m_v2TexCoord, zCVec2(4.0f, 2.0f));
  EXPECT_EQ(Indices(mesh)[0], 8u);
  for (const zSVertex& v : mesh.m_aVertices) EXPECT_EQ(v.m_oColor, zCColor(1, 1, 1, 1));
  // Every triangle faces outwards: its normal points away from the centre.
  const zCVec3 centre(1.0f, 1.5f, 2.0f);
  for (zUInt t = 0; t < 12; ++t) {
    const zSTriangle& tri = mesh.m_aTriangles[t];
    const zCVec3& p0 = mesh.m_aVertices[tri.m_uIndex0].m_v3Position;
    // The cross product takes its direction from the winding, so a triangle listed the wrong way
    // round would point inwards and give a negative dot product.
    const zCVec3 n = zCVec3::Cross(mesh.m_aVertices[tri.m_uIndex1].m_v3Position - p0,
                                   mesh.m_aVertices[tri.m_uIndex2].m_v3Position - p0);
    EXPECT_GT(zCVec3::Dot(n, p0 - centre), 0.0f) << t;
  }
  zSTriangleMesh::SetBoxCentred(mesh, {2, 2, 2});
  EXPECT_EQ(mesh.m_aVertices[0].m_v3Position, zCVec3(-1.0f, -1.0f, -1.0f));
}

TEST(zTriangleMeshEdit, AQuadTurnedAFullCircleHasTheCornersOfTheUnturnedQuad) {
  zSTriangleMesh mesh;
  // The second pair holds half sizes: centre (5, 6) with (1, 2) spans x from 4 to 6 and y from 4
  // to 8.
  zSTriangleMesh::AddQuad(mesh, {5.0f, 6.0f}, {1.0f, 2.0f}, 0.0f);
  zSTriangleMesh::AddQuadUv(mesh, {5.0f, 6.0f}, {1.0f, 2.0f}, z2PI, 0.0f, 0.25f, 1.0f, 0.75f);
  EXPECT_EQ(Indices(mesh), (std::vector<zUInt>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
  EXPECT_EQ(mesh.m_aVertices[0].m_v3Position, zCVec3(4.0f, 4.0f, 0.0f));
  EXPECT_EQ(mesh.m_aVertices[2].m_v3Position, zCVec3(6.0f, 8.0f, 0.0f));
  for (zUInt i = 0; i < 4; ++i) {
    // The sine and cosine of a full turn are not exactly 0 and 1 in floats, so the corners match
    // only within a tolerance.
    EXPECT_NEAR(mesh.m_aVertices[4 + i].m_v3Position.m_fX, mesh.m_aVertices[i].m_v3Position.m_fX, 1e-5f);
    EXPECT_NEAR(mesh.m_aVertices[4 + i].m_v3Position.m_fY, mesh.m_aVertices[i].m_v3Position.m_fY, 1e-5f);
  }
  // The third corner takes the last two arguments as its texture coordinates, opposite the corner
  // that takes the first two.
  EXPECT_EQ(mesh.m_aVertices[6].m_v2TexCoord, zCVec2(1.0f, 0.75f));
}

TEST(zTriangleMeshEdit, BuildersWriteTheirTrianglesFromTheFirstNewVertex) {
  zSTriangleMesh mesh;
  zSTriangleMesh::AddTriangle(mesh);
  zSTriangleMesh::AddQuads(1, mesh);
  zSTriangleMesh::AddFan(5, mesh);
  EXPECT_EQ(mesh.GetNbVertices(), 12u);
  // The triangle uses vertices 0 to 2, the quad starts at 3 and the fan at 7. The fan's 5 vertices
  // make 3 triangles, which share vertex 7.
  EXPECT_EQ(Indices(mesh), (std::vector<zUInt>{0, 1, 2, 3, 5, 4, 5, 3, 6, 7, 8, 9, 7, 9, 10, 7, 10, 11}));
}

TEST(zTriangleMeshEdit, RibbonTrianglesAlternateAlongTheStrip) {
  zSTriangle out[4];
  // One segment without a back side writes two triangles, so only the first two entries of the
  // array may be read.
  zWriteRibbonTriangles(0, out, 1, false);
  EXPECT_EQ(std::vector<zUInt>({out[0].m_uIndex0, out[0].m_uIndex1, out[0].m_uIndex2, out[1].m_uIndex0,
                                out[1].m_uIndex1, out[1].m_uIndex2}),
            (std::vector<zUInt>{0, 1, 2, 2, 1, 3}));
  zSTriangleMesh both;
  zSTriangleMesh::SetRibbon(both, 1, true);
  EXPECT_EQ(both.GetNbVertices(), 4u);
  // With both sides on, a triangle is followed by its reverse: {0, 1, 2} and then {2, 1, 0}. The
  // vertices are shared, so their count stays at 4.
  EXPECT_EQ(Indices(both), (std::vector<zUInt>{0, 1, 2, 2, 1, 0, 2, 1, 3, 3, 1, 2}));
  zSTriangleMesh::AddRibbon(both, 2, false);
  // A ribbon of n segments needs 2 * (n + 1) vertices: the 4 already there plus 6 for two
  // segments.
  EXPECT_EQ(both.GetNbVertices(), 10u);
  EXPECT_EQ(Indices(both).back(), 9u);
}

TEST(zTriangleMeshEdit, APointOnASharedEdgeSplitsBothTriangles) {
  zSTriangleMesh mesh;
  for (zSVertex v : {At(0, 0, 0), At(2, 0, 0), At(0, 2, 0), At(2, 2, 0)}) mesh.m_aVertices.Append(v);
  mesh.m_aTriangles.Append({0, 1, 2});
  mesh.m_aTriangles.Append({2, 1, 3});
  zSTriangleMesh::InsertPointOnEdges(mesh, {1.0f, 1.0f, 0.0f});
  ASSERT_EQ(mesh.GetNbVertices(), 5u);
  EXPECT_EQ(mesh.m_aVertices[4].m_v3Position, zCVec3(1.0f, 1.0f, 0.0f));
  // Each split triangle keeps its slot for one half, and the other halves are appended: {0, 1, 2}
  // becomes {0, 1, 4} in place, with {0, 4, 2} added at the end.
  EXPECT_EQ(Indices(mesh), (std::vector<zUInt>{0, 1, 4, 3, 2, 4, 0, 4, 2, 3, 4, 1}));
  // A point near a corner (outside 1%..99%) changes nothing.
  zSTriangleMesh::InsertPointOnEdges(mesh, {0.001f, 0.0f, 0.0f});
  EXPECT_EQ(mesh.GetNbVertices(), 5u);
}

TEST(zTriangleMeshEdit, SweepingAClosedProfileWrapsTheLastEdge) {
  zCTArray<zCVec3> profile, path;
  for (zCVec3 p : {zCVec3(0, 0, 0), zCVec3(1, 0, 0), zCVec3(0, 1, 0), zCVec3(0, 0, 0)}) profile.Append(p);
  for (zCVec3 p : {zCVec3(0, 0, 0), zCVec3(0, 0, 3)}) path.Append(p);
  zSTriangleMesh mesh;
  zSTriangleMesh::Sweep(mesh, profile, path, 0, zCVec3::Zero);
  // The last profile point repeats the first and gets no vertex of its own: three points on each
  // of two rings make 6, and three edges with two triangles apiece make 6 triangles.
  ASSERT_EQ(mesh.GetNbVertices(), 6u);
  EXPECT_EQ(mesh.GetNbTriangles(), 6u);
  EXPECT_EQ(mesh.m_aVertices[4].m_v3Position, zCVec3(1.0f, 0.0f, 3.0f));
  // Here the coordinates equal the distance along the path, 3, and along the profile, 1.
  EXPECT_EQ(mesh.m_aVertices[4].m_v2TexCoord, zCVec2(3.0f, 1.0f));
  const std::vector<zUInt> idx = Indices(mesh);
  // The closing edge joins point 2 back to point 0, and on the second ring 5 back to 3.
  EXPECT_EQ(std::vector<zUInt>(idx.end() - 6, idx.end()), (std::vector<zUInt>{2, 5, 0, 0, 5, 3}));

  // Mode 2 lays the profile's x across the path: along +Z that is +X x ... (0,1,0) x (0,0,1) = +X.
  zCTArray<zCVec3> bar;
  bar.Append({-1, 0, 0});
  bar.Append({1, 2, 0});
  // The mesh still holds the first sweep. Index 3 is the second bar point on the second ring only
  // because sweeping discards the earlier geometry.
  zSTriangleMesh::Sweep(mesh, bar, path, 2, zCVec3::Zero);
  EXPECT_EQ(mesh.m_aVertices[3].m_v3Position, zCVec3(1.0f, 2.0f, 3.0f));

  // An empty profile is accepted and leaves the mesh without vertices, even though it held some
  // before.
  zSTriangleMesh::Sweep(mesh, zCTArray<zCVec3>(), path, 0, zCVec3::Zero);
  EXPECT_EQ(mesh.m_aVertices.GetCapacity(), 0u);
}

TEST(zTriangleMeshEdit, FillsSetEveryVertex) {
  zSTriangleMesh mesh;
  zSVertex* v = zSTriangleMesh::AddTriangle(mesh);
  v[1].m_oColor = {0, 0, 0, 0};
  zSTriangleMesh::SetAllUvs(mesh, {0.5f, 0.25f});
  zSTriangleMesh::SetAllWhite(mesh);
  for (const zSVertex& x : mesh.m_aVertices) {
    EXPECT_EQ(x.m_v2TexCoord, zCVec2(0.5f, 0.25f));
    EXPECT_EQ(x.m_oColor, zCColor(1, 1, 1, 1));
  }
}

TEST(zTriangleMeshEdit, VerticesSortByXThenZThenY) {
  zSVertex vertices[3] = {At(0, 5, 1), At(0, 9, 0), At(-1, 0, 0)};
  vertices[2].m_oColor.m_fA = 0.5f;
  // qsort passes the comparison function nothing but two elements, here indices, so the vertex
  // array has to be set before sorting and must outlive it.
  zSetCompareVertices(vertices);
  zUInt order[3] = {0, 1, 2};
  std::qsort(order, 3, sizeof(zUInt), zCompareVertices);
  // Vertex 2 leads with x = -1. The other two tie on x, and z puts vertex 1 before vertex 0
  // although its y is larger.
  EXPECT_EQ(std::vector<zUInt>(order, order + 3), (std::vector<zUInt>{2, 1, 0}));
  const zUInt same = 0;
  EXPECT_EQ(zCompareVertices(&same, &same), 0);
}

TEST(zTriangleMeshEdit, TheImportersWeldingNameMergesPairwiseAndRewritesTheTriangles) {
  zSTriangleMesh mesh;
  for (const zSVertex& v : {At(0, 0, 0), At(1, 0, 0), At(0, 0, 0), At(1, 0, 0), At(0, 1, 0)})
    mesh.m_aVertices.Append(v);
  mesh.m_aTriangles.Append({0, 1, 4});
  mesh.m_aTriangles.Append({2, 3, 4});
  // Vertices 2 and 3 merge into 0 and 1, and old vertex 4 moves down to index 2. Both triangles
  // end up identical, and both are kept.
  EXPECT_EQ(zSTriangleMesh::WeldVertices(mesh), 2u);
  ASSERT_EQ(mesh.GetNbVertices(), 3u);
  EXPECT_EQ(mesh.m_aVertices[2].m_v3Position, zCVec3(0, 1, 0));
  EXPECT_EQ(Indices(mesh), (std::vector<zUInt>{0, 1, 2, 0, 1, 2}));
  EXPECT_EQ(zSTriangleMesh::WeldVertices(mesh), 0u) << "nothing left to merge";
}

// The texture decal's mesh: which triangles of the receiving static meshes it copies, where it puts
// them and their texture coordinates, when one quad takes their place, and what a decal with a
// degenerate rectangle shows.

#include "zDecalTestWorld.h"

#include "engine/scene3d/z3dGraphNode.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Every emitted triangle has three vertices of its own, in emission order.
void ExpectUnsharedTriangles(const zSTriangleMesh& mesh) {
  // A fatal assertion leaves just this helper, not the test that called it. It stops the loop
  // below from checking indices against a vertex count that doesn't fit.
  ASSERT_EQ(mesh.GetNbVertices(), 3 * mesh.GetNbTriangles());
  for (zUInt i = 0; i < mesh.GetNbTriangles(); ++i) {
    const zSTriangle& t = mesh.m_aTriangles[i];
    EXPECT_EQ(t.m_uIndex0, 3 * i);
    EXPECT_EQ(t.m_uIndex1, 3 * i + 1);
    EXPECT_EQ(t.m_uIndex2, 3 * i + 2);
  }
}

// The quad's four corners: position (x, z) in the floor plane at height y, texture coordinates.
void ExpectQuad(const zSTriangleMesh& mesh, zFloat half, zFloat y, zFloat uvLow, zFloat uvHigh) {
  ASSERT_EQ(mesh.GetNbVertices(), 4u);
  ASSERT_EQ(mesh.GetNbTriangles(), 2u);
  // The two triangles share the diagonal from vertex 0 to vertex 2, so four vertices are enough
  // and the winding stays the same in both.
  const zSTriangle first = mesh.m_aTriangles[0], second = mesh.m_aTriangles[1];
  EXPECT_EQ(std::make_tuple(first.m_uIndex0, first.m_uIndex1, first.m_uIndex2), std::make_tuple(0u, 1u, 2u));
  EXPECT_EQ(std::make_tuple(second.m_uIndex0, second.m_uIndex1, second.m_uIndex2), std::make_tuple(2u, 3u, 0u));
  // Holds a (u is high, v is high) pair per vertex. Four vertices giving four different pairs
  // means that no corner of the window is repeated or left out.
  std::set<std::pair<int, int>> uvCorners;
  for (const zSVertex& v : mesh.m_aVertices) {
    EXPECT_NEAR(v.m_v3Position.m_fY, y, 1e-5f);
    // Comparing absolute values leaves the order of the corners free, but it needs a decal centred
    // on x = 0 and z = 0.
    EXPECT_NEAR(std::fabs(v.m_v3Position.m_fX), half, 1e-5f);
    EXPECT_NEAR(std::fabs(v.m_v3Position.m_fZ), half, 1e-5f);
    EXPECT_NEAR(v.m_v3Normal.m_fY, 1.0f, 1e-6f);
    EXPECT_NEAR(v.m_v3Normal.m_fX, 0.0f, 1e-6f);
    // u grows with the decal's local x, which is world x for the default rotation.
    EXPECT_FLOAT_EQ(v.m_v2TexCoord.m_fX, v.m_v3Position.m_fX < 0.0f ? uvLow : uvHigh);
    // The direction of v along world z is left open here, so either end of the window passes. The
    // set below still catches a v that doesn't vary.
    EXPECT_TRUE(v.m_v2TexCoord.m_fY == uvLow || v.m_v2TexCoord.m_fY == uvHigh) << v.m_v2TexCoord.m_fY;
    uvCorners.insert({v.m_v2TexCoord.m_fX == uvHigh, v.m_v2TexCoord.m_fY == uvHigh});
  }
  EXPECT_EQ(uvCorners.size(), 4u) << "each corner of the texture window once";
}

}  // namespace

using DecalMesh = zCDecalWorldTest;

// Goes through registration and reads the shown buffer instead of calling BuildMesh. The decal
// stands at y = 0.5 over a floor at y = 0, and the quad lands at 0.05, the push that keeps it off
// the surface.
TEST_F(DecalMesh, ADefaultDecalAboveAFlatFloorShowsOneQuadPushedOffTheFloor) {
  m_oWorld->AddReceiver(zDecalTestFloor());
  m_oWorld->RegisterDecal();
  ExpectQuad(m_oWorld->Shown(), 1.0f, 0.05f, 0.0f, 1.0f);
  EXPECT_TRUE(Decal().GetNode()->IsVisible());
  for (const zSVertex& v : m_oWorld->Shown().m_aVertices) {
    EXPECT_NEAR(v.m_v3Tangent.GetNorm(), 1.0f, 1e-5f) << "tangents are computed";
    EXPECT_NEAR(v.m_v3Binormal.GetNorm(), 1.0f, 1e-5f);
  }
}

// The same flat floor gives one quad by default. Modulating needs the receiver's own vertex
// colours, so the triangles are copied one by one instead, and several tests below set the flag
// for that effect alone.
TEST_F(DecalMesh, ModulatedColoursKeepEveryCopiedTriangleInTheProductOfBothColours) {
  m_oWorld->AddReceiver(zDecalTestFloor(zCColor(0.5f, 0.25f, 1.0f, 0.8f)));
  Decal().m_cColor = zCColor(1.0f, 0.5f, 0.5f, 1.0f);
  Decal().m_bModulateColor = true;
  const zSTriangleMesh mesh = Build();
  // The 3 x 3 cells under the rectangle, two triangles each, but for the lower half of the cell at
  // (1.25, -1), which stays 0.25 away from the corner.
  ASSERT_EQ(mesh.GetNbTriangles(), 17u);
  ExpectUnsharedTriangles(mesh);
  for (const zSVertex& v : mesh.m_aVertices) {
    EXPECT_FLOAT_EQ(v.m_v3Position.m_fY, 0.05f);
    // Receiver times decal, channel by channel: 0.5 x 1, 0.25 x 0.5, 1 x 0.5 and 0.8 x 1 for
    // alpha.
    EXPECT_EQ(v.m_oColor, zCColor(0.5f, 0.125f, 0.5f, 0.8f));
  }
}

TEST_F(DecalMesh, ATriangleCoveringTheRectangleIsCopiedWholeWithCoordinatesPastTheWindow) {
  // None of the three corners lies inside the 2 x 2 rectangle, yet the triangle covers it: at z =
  // 1 it still reaches from x = -4.5 to 4.5. An overlap test that looked at vertices alone would
  // miss it.
  const zCVec3 a(-10.0f, 0.0f, -10.0f), b(0.0f, 0.0f, 10.0f), c(10.0f, 0.0f, -10.0f);
  m_oWorld->AddReceiver(zDecalTestTriangle(a, b, c, zCVec3(0.0f, 1.0f, 0.0f)));
  Decal().m_bModulateColor = true;
  const zSTriangleMesh mesh = Build();
  ASSERT_EQ(mesh.GetNbTriangles(), 1u);
  EXPECT_EQ(mesh.m_aVertices[0].m_v3Position, a + zCVec3(0.0f, 0.05f, 0.0f));
  EXPECT_EQ(mesh.m_aVertices[2].m_v3Position, c + zCVec3(0.0f, 0.05f, 0.0f));
  // x = -10 lies 4.5 rectangle widths to the left of its left edge.
  EXPECT_NEAR(mesh.m_aVertices[0].m_v2TexCoord.m_fX, -4.5f, 1e-4f);
  // With the left edge at x = -1 and a width of 2, u is (x + 1) / 2, so x = 10 gives 5.5. Nothing
  // is clipped or clamped to the window.
  EXPECT_NEAR(mesh.m_aVertices[2].m_v2TexCoord.m_fX, 5.5f, 1e-4f);
}

TEST_F(DecalMesh, ATriangleIsCopiedOnlyWithAVertexWithinTheDepthAndFacingTheDecal) {
  const zCVec3 up(0.0f, 1.0f, 0.0f);
  // Both vectors lie close to the horizontal, one 5.7 degrees above it and the other as far below,
  // so they stand 84.3 and 95.7 degrees from straight up. The wall cases share the same three
  // points, which leaves the stored normals to decide whether the triangle faces the decal.
  zCVec3 tilted(0.995f, 0.0998f, 0.0f), away(0.995f, -0.0998f, 0.0f);
  tilted.SafeNormalize();
  away.SafeNormalize();
  // The decal looks down from y = 0.5: local z = 0.5 - y, the depth reaches y = -0.5.
  const struct {
    const char* what;
    zSTriangleMesh triangle;
    // In radians: 0.08726646 is 5 degrees and 1.5707964 is 90. The tilted wall at 84.3 degrees
    // falls outside the first limit and inside the second, while the one at 95.7 is outside both.
    zFloat incidence;
    zUInt copied;
  } cases[] = {
      {"one vertex within the depth", zDecalTestTriangle({-0.5f, 0.8f, -0.5f}, {0.5f, 0.0f, 0.0f}, {-0.5f, 0.8f, 0.5f}, up),
       0.08726646f, 1},
      {"crossing the box with no vertex within the depth",
       zDecalTestTriangle({-0.5f, 0.8f, -0.5f}, {0.5f, -0.8f, 0.0f}, {-0.5f, 0.8f, 0.5f}, up), 0.08726646f, 0},
      {"outside the rectangle", zDecalTestTriangle({2.0f, 0.0f, -0.5f}, {3.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.5f}, up),
       0.08726646f, 0},
      // A wall nearly edge-on, its normals 5.7 degrees towards the decal.
      {"edge-on wall, 5 degrees", zDecalTestTriangle({0.0f, -0.3f, -0.5f}, {0.1f, 0.3f, 0.0f}, {0.0f, -0.3f, 0.5f}, tilted),
       0.08726646f, 0},
      {"edge-on wall, 90 degrees", zDecalTestTriangle({0.0f, -0.3f, -0.5f}, {0.1f, 0.3f, 0.0f}, {0.0f, -0.3f, 0.5f}, tilted),
       1.5707964f, 1},
      {"wall turned away, 90 degrees", zDecalTestTriangle({0.0f, -0.3f, -0.5f}, {0.1f, 0.3f, 0.0f}, {0.0f, -0.3f, 0.5f}, away),
       1.5707964f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Must come before the receiver and the settings: it destroys the whole world, decal included,
    // so anything set earlier would be lost.
    Renew();
    m_oWorld->AddReceiver(c.triangle);
    // Keeps a flat triangle from being replaced by the two-triangle quad, which would upset the
    // count.
    Decal().m_bModulateColor = true;
    Decal().m_fIncidenceAngle = c.incidence;
    EXPECT_EQ(Build().GetNbTriangles(), c.copied);
  }
}

// Both floors lie right under the decal, so position can't be what excludes them. Build also
// expects BuildMesh to return true: finding nothing to copy is a valid empty result, unlike the
// degenerate rectangle further down.
TEST_F(DecalMesh, MeshesThatDoNotReceiveDecalsOrShowNothingGiveNothing) {
  m_oWorld->AddReceiver(zDecalTestFloor(), false);
  zCStaticMeshGO& unnamed = m_oWorld->AddReceiver(zDecalTestFloor());
  unnamed.m_oGeometryCpt.m_oGeometryRef.SetNull();
  EXPECT_EQ(Build().GetNbTriangles(), 0u);
}

// The down size scales both the rectangle and the window: the half width goes from 1 to 0.5, and
// the coordinates span 0.25 on either side of the centre 0.25, so 0 to 0.5.
TEST_F(DecalMesh, TheDownSizeAndUvCentreShowAWindowOfTheTextureOnASmallerRectangle) {
  m_oWorld->AddReceiver(zDecalTestFloor());
  Decal().m_v2DownSize = zCVec2(0.5f, 0.5f);
  Decal().m_v2UvCenter = zCVec2(0.25f, 0.25f);
  ExpectQuad(Build(), 0.5f, 0.05f, 0.0f, 0.5f);
}

TEST_F(DecalMesh, AForcedQuadCoversACurvedSurfaceOnlyWhenEveryCornerMeetsIt) {
  // Cells of 0.5 whose diagonals pass 0.05 from the rectangle's corners: a corner's segment meets
  // one triangle, not the edge two share.
  const auto bowl = [](zFloat x) { return 0.1f * x * x; };
  // The derivative of the bowl's height, from which the surface helper makes its normals. The two
  // lambdas have to be changed together.
  const auto bowlSlope = [](zFloat x) { return 0.2f * x; };
  const struct {
    const char* what;
    zFloat x0;
    // Sets the surface's extent in x at 0.5 a unit. Both settings end at x = 2.2, but the last
    // case starts at -0.3, so nothing lies under the corners at x = -1.
    zUInt cells;
    bool force;
    bool quad;
  } cases[] = {
      {"not forced: the surface is no plane", -2.3f, 9, false, false},
      {"forced over the whole rectangle", -2.3f, 9, true, true},
      {"forced, but the surface misses the left corners", -0.3f, 5, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Renew();
    zSTriangleMesh surface = zDecalTestSurface(c.x0, c.x0 + 0.5f * zFloat(c.cells), -2.25f, 2.25f, 9, bowl, bowlSlope);
    // The quad's plane is the first copied triangle's: one at the bottom of the bowl lies below the
    // surface under every corner, so that the corners' segments cross the surface.
    zUInt bottom = 0;
    zFloat nearest = 1e9f;
    for (zUInt i = 0; i < surface.GetNbTriangles(); ++i) {
      const zSTriangle& t = surface.m_aTriangles[i];
      // The sum isn't divided by three. It is used for ranking alone, and a common factor doesn't
      // change which triangle is nearest the origin.
      const zCVec3 centre = surface.m_aVertices[t.m_uIndex0].m_v3Position + surface.m_aVertices[t.m_uIndex1].m_v3Position +
                            surface.m_aVertices[t.m_uIndex2].m_v3Position;
      if (centre.GetNorm() < nearest) nearest = centre.GetNorm(), bottom = i;
    }
    // Swapping index triples reorders the triangles and leaves the vertices where they are, so the
    // surface keeps its shape.
    std::swap(surface.m_aTriangles[0], surface.m_aTriangles[bottom]);
    m_oWorld->AddReceiver(surface);
    Decal().m_bForceQuad = c.force;
    const zSTriangleMesh mesh = Build();
    if (c.quad) {
      ASSERT_EQ(mesh.GetNbVertices(), 4u);
      for (const zSVertex& v : mesh.m_aVertices) {
        // On the copied surface above the corner, and turned against the decal's Z axis.
        EXPECT_GT(v.m_v3Position.m_fY, 0.05f);
        // The bowl's own normals lean at x = 1 and x = -1, where its slope is 0.2 either way, so a
        // vertical normal can't have been copied from it.
        EXPECT_NEAR(v.m_v3Normal.m_fY, 1.0f, 1e-5f);
      }
    } else {
      // More than two triangles rules out the quad, and the unshared indices confirm plain copies.
      EXPECT_GT(mesh.GetNbTriangles(), 2u);
      ExpectUnsharedTriangles(mesh);
    }
  }
}

TEST_F(DecalMesh, ADegenerateRectangleBuildsNothingAndHidesTheNode) {
  m_oWorld->AddReceiver(zDecalTestFloor());
  // One pass shrinks the rectangle to almost nothing, the other takes away the depth. BuildMesh is
  // called directly because the Build helper expects it to succeed.
  for (const auto& shrink : {std::pair<zFloat, zFloat>{0.005f, 1.0f}, {1.0f, 0.0f}}) {
    Decal().m_fRadius = shrink.first;
    Decal().m_fDepth = shrink.second;
    zSTriangleMesh mesh;
    EXPECT_FALSE(Decal().BuildMesh(mesh, false));
    EXPECT_EQ(mesh.GetNbVertices(), 0u);
  }
  // The sizes are restored before registering so that the node starts out visible, and its hiding
  // below is a real change.
  Decal().m_fRadius = 1.0f;
  Decal().m_fDepth = 1.0f;
  m_oWorld->RegisterDecal();
  ASSERT_TRUE(Decal().GetNode()->IsVisible());
  Decal().m_fRadius = 0.005f;
  // Assigning the radius doesn't rebuild the mesh. Setting the position does on a registered
  // decal, even when the position stays the same.
  Decal().SetPosition(Decal().GetPosition());
  EXPECT_EQ(m_oWorld->Shown().GetNbTriangles(), 0u);
  EXPECT_FALSE(Decal().GetNode()->IsVisible());
}

TEST_F(DecalMesh, MovingARegisteredDecalRebuildsItsMeshWhereItNowLies) {
  m_oWorld->AddReceiver(zDecalTestFloor());
  m_oWorld->RegisterDecal();
  // The floor ends at x = 3.75 and the decal now spans 9 to 11, so it has nothing to show. At x =
  // 1 it spans 0 to 2 and is back on the floor.
  Decal().SetPosition(zCVec3(10.0f, 0.5f, 0.0f));
  EXPECT_EQ(m_oWorld->Shown().GetNbTriangles(), 0u) << "off the floor";
  EXPECT_FALSE(Decal().GetNode()->IsVisible());
  zCQuaternion turned;
  turned.SetFromEuler(zCVec3(1.5707964f, 0.0f, 0.0f));
  Decal().SetPosition(zCVec3(1.0f, 0.5f, 0.0f));
  Decal().SetRotation(turned);
  EXPECT_EQ(m_oWorld->Shown().GetNbTriangles(), 2u);
  EXPECT_TRUE(Decal().GetNode()->IsVisible());
}

TEST_F(DecalMesh, AMeshFarFromTheDecalIsSkippedByItsBoxYetGivesTheSameResultWithoutTheReject) {
  m_oWorld->AddReceiver(zDecalTestFloor());
  zCStaticMeshGO& far = m_oWorld->AddReceiver(zDecalTestFloor());
  far.SetPosition(zCVec3(50.0f, 0.0f, 0.0f));
  zSTriangleMesh rejected, tested;
  // Keeps the count at 17 copied triangles. A quad would read 2 whatever the far floor, now at x
  // from 46.25 to 53.75, had added.
  Decal().m_bModulateColor = true;
  ASSERT_TRUE(Decal().BuildMesh(rejected, false, true));
  // The last argument switches the box reject off, so the far mesh goes through the triangle
  // tests, which have to turn it down by themselves.
  ASSERT_TRUE(Decal().BuildMesh(tested, false, false));
  EXPECT_EQ(rejected.GetNbTriangles(), 17u);
  EXPECT_EQ(tested.GetNbTriangles(), rejected.GetNbTriangles());
}

TEST_F(DecalMesh, AMissingTextureIsToldOnceAndTheMeshIsBuiltAllTheSame) {
  m_oWorld->AddReceiver(zDecalTestFloor());
  Decal().m_oTexture.Set("Textures"_zl, "missing.dds"_zl);
  testing::internal::CaptureStderr();
  m_oWorld->RegisterDecal();
  // Registering a second time asks for the texture again. One error line over both registrations
  // shows that the failure is remembered.
  Decal().Unregister();
  m_oWorld->RegisterDecal();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
  EXPECT_TRUE(Decal().m_oTexture.GetHandle().IsEmpty());
  EXPECT_EQ(m_oWorld->Shown().GetNbTriangles(), 2u);
}

TEST_F(DecalMesh, AMeshWithoutLoadedGeometryGivesNothingAndCookingToldOnceWhenItsFileIsMissing) {
  zCStaticMeshGO& unloaded = m_oWorld->AddReceiver(zDecalTestFloor());
  unloaded.m_oGeometryCpt.m_oGeometryRef.Set("Geo"_zl, "Missing.zgeo"_zl);
  // AddReceiver had loaded a geometry. Releasing the reference drops it and keeps the new name,
  // which leads to a file that doesn't exist.
  unloaded.m_oGeometryCpt.m_oGeometryRef.Release();
  // Building runs first, so its silence can't be due to an error already told. Cooking then tries
  // to load the file and reports it, and both still return true with an empty mesh.
  for (const bool cooking : {false, true}) {
    SCOPED_TRACE(cooking ? "cooking" : "building");
    zSTriangleMesh mesh;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Decal().BuildMesh(mesh, cooking));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mesh.GetNbTriangles(), 0u);
    EXPECT_EQ(zTestErrorLines(errors), cooking ? 1 : 0) << errors;
  }
}

TEST_F(DecalMesh, ADecalThatUsesTheSceneButStandsInNoneCollectsFromItsLevel) {
  m_oWorld->AddReceiver(zDecalTestFloor());
  Decal().m_bUseScene = true;
  // With no scene to collect from, the decal falls back on the level the test world gave it, and
  // the floor there yields the usual two-triangle quad.
  Decal().m_pScene = nullptr;
  EXPECT_EQ(Build().GetNbTriangles(), 2u);
}

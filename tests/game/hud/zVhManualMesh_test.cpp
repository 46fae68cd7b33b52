/*
 * Builds flat strips with a zCVhManualMesh and reads vertices and triangles straight back out of
 * its mesh buffer to check them. Create has to come first: it takes a loaded material, links
 * buffer, mesh and geometry, and puts a graphic object into a scene node. The builders then fill
 * the buffer with pairs of vertices across the strip's width, so k segments make 2k + 2 vertices
 * and 2k triangles. ClearGeometry empties the strip, while Clear also drops the handles and the
 * graphic object. Several builds often run in one holder on purpose, since sizes and colours left
 * by an earlier build are part of what is checked.
 */
#include "game/hud/zVhManualMesh.h"

#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

namespace {

constexpr zFloat kPi = std::numbers::pi_v<zFloat>;

// A loaded material made in memory, as the content library's are once loaded.
struct zSLoadedMaterial {
  // Holds the material for as long as the struct lives, so a test keeps it alive for the whole
  // time its mesh refers to it.
  zCTResourceRef<zCMaterial> ref;
  zSLoadedMaterial() {
    zGetMaterial(ref.GetHandle(), zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  }
  zCMaterial* Get() const { return ref.Peek(); }
};

// Goes from the holder's buffer handle to the triangle mesh inside it without a check, so Create
// must have succeeded. The reference points into that buffer: it shows the latest contents, not a
// snapshot of the build after which it was taken.
const zSTriangleMesh& Strip(const zCVhManualMesh& mesh) {
  return static_cast<zCMeshBuffer*>(mesh.m_hMeshBuffer.Peek())->m_oTriMesh;
}

// Leaves the height out, because arcs and rings lie flat at their centre's height. The tests
// compare m_fY on its own.
zFloat DistanceXZ(const zCVec3& a, const zCVec3& centre) { return std::hypot(a.m_fX - centre.m_fX, a.m_fZ - centre.m_fZ); }

TEST(zVhManualMesh, CreateBuildsMeshGeometryAndGraphicAndCreatingAgainLetsTheFirstGo) {
  zSLoadedMaterial material;
  ASSERT_NE(material.Get(), nullptr);
  // Taken before Create, so that the check below measures what Create adds and does not depend on
  // how many uses the loaded material starts with.
  const zUInt materialUses = material.Get()->GetUseCount();
  zCBasic3dGraphNode node;
  zCVhManualMesh mesh;
  EXPECT_FALSE(mesh.HasGeometry());
  EXPECT_EQ(mesh.m_pGraphic, nullptr);

  ASSERT_TRUE(mesh.Create(&node, material.ref, "RangeArc"_zl));
  ASSERT_EQ(node.GetObjectCount(), 1u);
  EXPECT_EQ(node.GetFirstObject(), mesh.m_pGraphic);
  // The handles are untyped, so the casts state what Create must have put there. The checks follow
  // the chain from geometry to mesh to buffer and material, then from the graphic object back to
  // the same geometry.
  auto* geometry = static_cast<zCGeometry*>(mesh.m_hGeometry.Peek());
  ASSERT_EQ(geometry->GetMeshCount(), 1u);
  auto* drawn = static_cast<zCMesh*>(geometry->GetMesh(0).Peek());
  EXPECT_EQ(drawn, mesh.m_hMesh.Peek());
  EXPECT_EQ(drawn->m_hMeshBuffer.Peek(), mesh.m_hMeshBuffer.Peek());
  EXPECT_EQ(drawn->m_hMaterial.Peek(), material.Get());
  // One use more, although the material is reachable through the graphic object, the geometry and
  // the mesh: the mesh alone holds it.
  EXPECT_EQ(material.Get()->GetUseCount(), materialUses + 1);
  ASSERT_EQ(mesh.m_pGraphic->GetGeometryCount(), 1u);
  EXPECT_EQ(mesh.m_pGraphic->GetGeometry(0).Peek(), geometry);

  // The holder and the graphic object hold the first geometry; creating again lets both go.
  zCResourceHandle kept = mesh.m_hGeometry;
  // The three uses are the holder, the graphic object and kept. The extra handle is what makes the
  // checks after the second Create valid: without it the first geometry could be freed, its count
  // would be read from dead memory, and a new geometry could even land at the same address.
  EXPECT_EQ(geometry->GetUseCount(), 3u);
  ASSERT_TRUE(mesh.Create(&node, material.ref, "RangeArc"_zl));
  EXPECT_EQ(node.GetObjectCount(), 1u) << "the first graphic object left the node";
  EXPECT_NE(mesh.m_hGeometry.Peek(), geometry);
  EXPECT_EQ(geometry->GetUseCount(), 1u) << "only the test's own handle is left";
  kept.Release();

  // Clear undoes Create in full: the node loses the graphic object and the three handles become
  // empty, unlike ClearGeometry, which leaves the buffer in place.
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
  // The counter is static, so a repeated run in the same process goes from ManualMeshMaterial1.mat
  // to ManualMeshMaterial2.mat and the first attempt reports again.
  const std::string stream = "nowhere/ManualMeshMaterial" + std::to_string(++s_iRun) + ".mat";
  zCTResourceRef<zCMaterial> missing;
  // Filled in field by field to get a reference that names a material which cannot be loaded.
  // m_bNull is cleared as well, since an empty reference would be a different case.
  missing.m_sArchive = "Zt"_zl;
  missing.m_sStream = zCString(zCStringView::FromSz(stream.c_str()));
  missing.m_bNull = 0;
  zCBasic3dGraphNode node;
  zCVhManualMesh mesh;
  // Both attempts must fail in the same way, but the first prints one error line and the second
  // none. A caller may therefore retry Create without flooding the log.
  for (int attempt = 0; attempt < 2; ++attempt) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mesh.Create(&node, missing, "Arc"_zl));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(zTestErrorLines(errors), attempt == 0 ? 1 : 0) << errors;
    // A failed Create leaves nothing half built: no geometry, no graphic object, and nothing added
    // to the node.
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
  // Three different coordinates, so that a mixed-up axis or a forgotten centre shows in the
  // positions.
  const zCVec3 centre(1, 2, 3);
  const zCColor colour(0.0f, 1.0f, 0.9294f, 1.0f);
  // A half turn from 0 the short (positive) way, 128 segments a turn: 65 segments.
  mesh.BuildArcBetween(centre, 1.0f, 3.0f, 0.0f, kPi * 0.999f, 0, 0, 0, 0, colour);
  const zSTriangleMesh& strip = Strip(mesh);
  // The span is 0.999 of a half turn: 128 * 0.999 / 2 = 63.9, rounded down to 63, and one more
  // makes 64 segments, hence 130 vertices and 128 triangles. The span stays just short of pi
  // because at exactly pi direction 0 runs the other way round, as a later test shows.
  ASSERT_EQ(strip.GetNbVertices(), 2u * 64 + 2);
  ASSERT_EQ(strip.GetNbTriangles(), 2u * 64);
  // Triangles 2 and 3 belong to the second segment, whose corners are vertices 2 to 5: the first
  // triangle starts at 2, the second runs 4, 3, 5.
  EXPECT_EQ(strip.m_aTriangles[2].m_uIndex0, 2u);
  EXPECT_EQ(strip.m_aTriangles[3].m_uIndex0, 4u);
  EXPECT_EQ(strip.m_aTriangles[3].m_uIndex2, 5u);
  for (zUInt32 i = 0; i < strip.GetNbVertices(); ++i) {
    const zSVertex& v = strip.m_aVertices[i];
    // Even vertices lie on the inner radius with v = 1, odd ones on the outer radius with v = 0.
    EXPECT_NEAR(DistanceXZ(v.m_v3Position, centre), i % 2 == 0 ? 1.0f : 3.0f, 1e-4f) << i;
    EXPECT_EQ(v.m_v3Position.m_fY, 2.0f);
    EXPECT_EQ(v.m_oColor, colour);
    EXPECT_EQ(v.m_v2TexCoord.m_fY, i % 2 == 0 ? 1.0f : 0.0f);
  }
  // The first pair at the start angle (+z), the last at the end (-z side), u from 0 to 1.
  EXPECT_NEAR(strip.m_aVertices[1].m_v3Position.m_fZ, 6.0f, 1e-4f);
  // The last outer vertex is at z = 3 + 3 * cos(0.999 pi), a hair above 0, so this cannot be an
  // exact comparison.
  EXPECT_NEAR(strip.m_aVertices[2 * 64 + 1].m_v3Position.m_fZ, 0.0f, 1e-2f);
  EXPECT_EQ(strip.m_aVertices[0].m_v2TexCoord.m_fX, 0.0f);
  EXPECT_NEAR(strip.m_aVertices[2 * 64].m_v2TexCoord.m_fX, 1.0f, 1e-6f);

  // Faded ends: the second pair sits one fade length in, at u = the fade ratio.
  mesh.BuildArcBetween(centre, 1.85f, 2.15f, 0.0f, kPi * 0.5f, 0, 0, 0.2f, 0.49f, zCColor(1, 1, 1, 1));
  const zSTriangleMesh& faded = Strip(mesh);
  // The middle radius is 2, so a fade length of 0.2 covers an angle of 0.2 / 2 = 0.1 at either
  // end. That leaves pi/2 - 0.2 for the middle: 128 * 1.3708 / 6.2832 = 27.9, so 27 + 1 segments,
  // and the two fade segments bring k to 30.
  const zUInt32 k = zUInt32(128 * (kPi * 0.5f - 0.2f) / (2 * kPi)) + 3;
  ASSERT_EQ(faded.GetNbVertices(), 2 * k + 2);
  EXPECT_NEAR(faded.m_aVertices[2].m_v2TexCoord.m_fX, 0.49f, 1e-6f);
  // The angle is measured around the centre (1, 3) from +z towards +x, and the second pair must
  // sit at the 0.1 worked out above.
  EXPECT_NEAR(std::atan2(faded.m_aVertices[2].m_v3Position.m_fX - 1, faded.m_aVertices[2].m_v3Position.m_fZ - 3), 0.1f, 1e-4f);
  // Vertex 2k - 2 opens the last pair but one, where the closing fade begins: u = 1 - 0.49 = 0.51.
  EXPECT_NEAR(faded.m_aVertices[2 * k - 2].m_v2TexCoord.m_fX, 0.51f, 1e-6f);

  // The long way asked for the shorter one runs backwards from the start.
  mesh.BuildArc(centre, 2.0f, 0.0f, kPi * 1.5f, 1.0f, 128, 0, 0, 0, 0, colour);
  const zSTriangleMesh& backwards = Strip(mesh);
  // From 0 to 1.5 pi the shorter way is a quarter turn backwards: 128 / 4 = 32, and one more gives
  // 33 segments.
  EXPECT_EQ(backwards.GetNbVertices(), 2u * 33 + 2);
  EXPECT_LT(backwards.m_aVertices[2].m_v3Position.m_fX, 1.0f) << "towards -x: the other way round";
  EXPECT_NEAR(DistanceXZ(backwards.m_aVertices[0].m_v3Position, centre), 2.5f, 1e-4f) << "the outer one first";

  mesh.ClearGeometry();
  // The buffer itself is still there to be read after ClearGeometry. Both arrays have given up
  // their storage as well as their items, hence the checks of the capacity.
  EXPECT_EQ(Strip(mesh).GetNbVertices(), 0u);
  EXPECT_EQ(Strip(mesh).m_aVertices.GetCapacity(), 0u);
  EXPECT_EQ(Strip(mesh).m_aTriangles.GetCapacity(), 0u);
  mesh.Clear();
}

// A created holder over a loaded material made in memory, for the builder tables.
struct zSBuiltMesh {
  // The order of the members matters: they are destroyed from last to first, so the mesh goes
  // before the node and the material it refers to.
  zSLoadedMaterial material;
  zCBasic3dGraphNode node;
  zCVhManualMesh mesh;
  // EXPECT and not ASSERT, because a fatal check returns from the function and cannot stand in a
  // constructor. If Create fails, the failure is recorded and the test still goes on.
  zSBuiltMesh() { EXPECT_TRUE(mesh.Create(&node, material.ref, "Shape"_zl)); }
  // Runs before the members are destroyed, so the graphic object leaves a node that is still
  // alive.
  ~zSBuiltMesh() { mesh.Clear(); }
  const zSTriangleMesh& Shape() const { return Strip(mesh); }
};

// Gives the angle the builders use: 0 at +z, growing towards +x, between -pi and pi. A point
// reached by going backwards from 0 therefore reads as negative.
zFloat AngleAround(const zCVec3& p, const zCVec3& centre) {
  return std::atan2(p.m_fX - centre.m_fX, p.m_fZ - centre.m_fZ);
}

// Segment counts of every builder, the triangles always a strip over the pairs.
TEST(zVhManualMesh, BuildersMakeStripsOfTheirSegmentCounts) {
  struct zSCase {
    const char* what;
    // A plain function pointer is enough, since the lambdas capture nothing and get the holder as
    // an argument.
    void (*build)(zCVhManualMesh&);
    zUInt32 segments;  // 0: empty
  };
  // An arc has floor(segments a turn * span / 2 pi) + 1 segments, and with fades two more, the
  // span then being what the fades leave. From 0 to pi that is 32 + 1 = 33. For pi/2 with fades of
  // 0.2 on radius 1 it is 64 * 1.1708 / 6.2832 = 11.9, so 11 + 3 = 14. Fades that meet in the
  // middle leave a span of 0 and give 3. Input that cannot be built, such as a NaN angle, a huge
  // count or a step of 0, must give an empty shape.
  const zSCase cases[] = {
      {"arc of span 0, no fade: one segment",
       [](zCVhManualMesh& m) { m.BuildArc(zCVec3(0, 0, 0), 2, 1, 1, 0.5f, 64, 1, 0, 0, 0, zCColor(1, 1, 1, 1)); }, 1},
      {"arc 0 to pi, 64 a turn, no fade",
       [](zCVhManualMesh& m) { m.BuildArc(zCVec3(0, 0, 0), 2, 0, kPi, 0.5f, 64, 0, 0, 0, 0, zCColor(1, 1, 1, 1)); }, 33},
      {"arc of pi/2, radius 1, fade 0.2",
       [](zCVhManualMesh& m) { m.BuildArc(zCVec3(0, 0, 0), 1, 0, kPi / 2, 0.2f, 64, 1, 0, 0.2f, 0.3f, zCColor(1, 1, 1, 1)); }, 14},
      {"arc with a fade longer than half of it",
       [](zCVhManualMesh& m) { m.BuildArc(zCVec3(0, 0, 0), 1, 0, 0.5f, 0.2f, 64, 1, 0, 0.3f, 0.3f, zCColor(1, 1, 1, 1)); }, 3},
      {"arc to a NaN angle",
       [](zCVhManualMesh& m) { m.BuildArc(zCVec3(0, 0, 0), 1, 0, std::nanf(""), 0.2f, 64, 1, 0, 0, 0, zCColor(1, 1, 1, 1)); }, 0},
      {"arc of the largest segment count",
       [](zCVhManualMesh& m) { m.BuildArc(zCVec3(0, 0, 0), 1, 0, 3, 0.2f, 0xffffffffu, 1, 0, 0, 0, zCColor(1, 1, 1, 1)); }, 0},
      {"ring of 8", [](zCVhManualMesh& m) { m.BuildRing(4, 0.2f, 8, 0, 0, false, 0, zCColor(), zCColor(), zCVec3()); }, 8},
      {"ring of 0", [](zCVhManualMesh& m) { m.BuildRing(4, 0.2f, 0, 0, 0, false, 0, zCColor(), zCColor(), zCVec3()); }, 0},
      {"ring of -3", [](zCVhManualMesh& m) { m.BuildRing(4, 0.2f, -3, 0, 0, false, 0, zCColor(), zCColor(), zCVec3()); }, 0},
      {"hex ring", [](zCVhManualMesh& m) { m.BuildHexRing(zCColor(), zCMatrix4::Identity, 1, 2); }, 6},
      {"quad line", [](zCVhManualMesh& m) { m.BuildQuadLine(zCVec3(0, 0, 0), zCVec3(3, 0, 0), 1, 0, 1); }, 1},
      {"square", [](zCVhManualMesh& m) { m.BuildSquare(2); }, 1},
      {"capped line", [](zCVhManualMesh& m) { m.BuildCappedLine(zCVec3(0, 0, 0), zCVec3(0, 0, 5), 1); }, 2},
      {"capped line shorter than its width", [](zCVhManualMesh& m) { m.BuildCappedLine(zCVec3(0, 0, 0), zCVec3(0, 0, 0.5f), 1); }, 1},
      {"double-capped line", [](zCVhManualMesh& m) { m.BuildDoubleCappedLine(zCColor(), zCVec3(), zCVec3(10, 0, 0), 1); }, 3},
      {"double-capped line shorter than its width",
       [](zCVhManualMesh& m) { m.BuildDoubleCappedLine(zCColor(), zCVec3(), zCVec3(0.2f, 0, 0), 1); }, 1},
      {"ribbon, step 0.05 from 1", [](zCVhManualMesh& m) { m.BuildBezierRibbon(zCVec3(), zCVec3(0, 0, 10), 1, 2, 1, 1, 4, 0.05f); }, 20},
      {"ribbon, step 0", [](zCVhManualMesh& m) { m.BuildBezierRibbon(zCVec3(), zCVec3(0, 0, 10), 1, 2, 1, 1, 4, 0); }, 0},
      {"ribbon, negative step", [](zCVhManualMesh& m) { m.BuildBezierRibbon(zCVec3(), zCVec3(0, 0, 10), 1, 2, 1, 1, 4, -0.1f); }, 0},
      {"ribbon from a negative parameter",
       [](zCVhManualMesh& m) { m.BuildBezierRibbon(zCVec3(), zCVec3(0, 0, 10), 1, 2, 1, -1, 4, 0.1f); }, 0},
  };
  zSBuiltMesh built;
  for (const zSCase& c : cases) {
    // Built over a larger shape each time: an empty result must not keep the old one.
    built.mesh.BuildRing(4, 0.2f, 40, 0, 0, false, 0, zCColor(), zCColor(), zCVec3());
    c.build(built.mesh);
    const zSTriangleMesh& strip = built.Shape();
    const zUInt32 k = c.segments;
    // An empty shape has no closing pair either, so 2k + 2 does not hold for k = 0 and the count
    // is 0.
    ASSERT_EQ(strip.GetNbVertices(), k ? 2 * k + 2 : 0u) << c.what;
    ASSERT_EQ(strip.GetNbTriangles(), 2 * k) << c.what;
    for (zUInt32 i = 0; i < k; ++i) {
      const zSTriangle& a = strip.m_aTriangles[2 * i];
      const zSTriangle& b = strip.m_aTriangles[2 * i + 1];
      // Segment i is a quad on vertices 2i to 2i + 3, cut along the edge from 2i + 1 to 2i + 2.
      // The two triangles run along that edge in opposite directions, which makes them face the
      // same side.
      ASSERT_TRUE(a.m_uIndex0 == 2 * i && a.m_uIndex1 == 2 * i + 1 && a.m_uIndex2 == 2 * i + 2) << c.what << " " << i;
      ASSERT_TRUE(b.m_uIndex0 == 2 * i + 2 && b.m_uIndex1 == 2 * i + 1 && b.m_uIndex2 == 2 * i + 3) << c.what << " " << i;
    }
    for (const zSVertex& v : strip.m_aVertices) {
      EXPECT_EQ(v.m_v3Normal, zCVec3(0, 1, 0)) << c.what;
      // Catches a division by a zero span or length, which would leave the counts right and the
      // vertices NaN.
      EXPECT_TRUE(std::isfinite(v.m_v3Position.m_fX) && std::isfinite(v.m_v2TexCoord.m_fX)) << c.what;
    }
  }
}

TEST(zVhManualMesh, ArcPairsLieWhereTheSpanAndDirectionPutThem) {
  zSBuiltMesh built;
  const zCVec3 c(1, 0.5f, -2);
  const zCColor colour(0.2f, 0.4f, 0.6f, 0.8f);
  // Span 0: both pairs at the one angle.
  built.mesh.BuildArc(c, 2, 1, 1, 0.5f, 64, 1, 0, 0, 0, colour);
  // One segment still needs two pairs, so four vertices share the angle 1 and the strip has no
  // area.
  for (zUInt32 i = 0; i < 4; ++i) EXPECT_NEAR(AngleAround(built.Shape().m_aVertices[i].m_v3Position, c), 1.0f, 1e-5f) << i;

  // The fade longer than half the arc: both inner pairs at the middle, u from the fade ratio.
  built.mesh.BuildArc(c, 1, 0, 0.5f, 0.2f, 64, 1, 0, 0.3f, 0.3f, colour);
  const zSTriangleMesh& faded = built.Shape();
  for (zUInt32 i = 2; i < 6; ++i) EXPECT_NEAR(AngleAround(faded.m_aVertices[i].m_v3Position, c), 0.25f, 1e-5f) << i;
  // Each fade is cut to half the arc, 0.25 of its 0.3, and u is cut in proportion: 0.25 / 0.3 *
  // 0.3 = 0.25. The second inner pair mirrors it at 1 - 0.25 = 0.75, so u jumps at the middle
  // between two pairs in the same place.
  EXPECT_NEAR(faded.m_aVertices[2].m_v2TexCoord.m_fX, 0.25f / 0.3f * 0.3f, 1e-6f);
  EXPECT_NEAR(faded.m_aVertices[4].m_v2TexCoord.m_fX, 1.0f - 0.25f, 1e-6f);
  EXPECT_EQ(faded.m_aVertices[6].m_v2TexCoord.m_fX, 1.0f);

  // Direction 0 over exactly pi: the other way, the outer vertex first, v reversed, and the pairs
  // backwards from the start.
  built.mesh.BuildArc(c, 2, 0, kPi, 1, 64, 0, 0, 0, 0, colour);
  const zSTriangleMesh& back = built.Shape();
  ASSERT_EQ(back.GetNbVertices(), 68u);
  // Running backwards would turn the triangles over, so the vertices of a pair trade places to
  // keep them facing the same side. The v coordinate goes with the radius: still 0 on the outer
  // edge and 1 on the inner one.
  EXPECT_NEAR(DistanceXZ(back.m_aVertices[0].m_v3Position, c), 2.5f, 1e-5f);
  EXPECT_NEAR(DistanceXZ(back.m_aVertices[1].m_v3Position, c), 1.5f, 1e-5f);
  EXPECT_EQ(back.m_aVertices[0].m_v2TexCoord.m_fY, 0.0f);
  EXPECT_EQ(back.m_aVertices[1].m_v2TexCoord.m_fY, 1.0f);
  // The half turn is shared out over 33 segments, and the first step goes to the negative side.
  EXPECT_NEAR(AngleAround(back.m_aVertices[2].m_v3Position, c), -kPi / 33, 1e-5f);
  EXPECT_EQ(back.m_aVertices[5].m_oColor, colour);
  EXPECT_EQ(back.m_aVertices[5].m_v3Position.m_fY, 0.5f);
  // u over the texture angle when one is given, past 1 when the arc is longer.
  built.mesh.BuildArc(c, 2, 0, 1, 1, 64, 1, 0.5f, 0, 0, colour);
  // The arc spans 1 and the texture angle is 0.5, so u ends at 1 / 0.5 = 2.
  EXPECT_NEAR(built.Shape().m_aVertices[built.Shape().GetNbVertices() - 1].m_v2TexCoord.m_fX, 2.0f, 1e-5f);
}

TEST(zVhManualMesh, RingTextureClampsAndColoursRunAcrossIt) {
  zSBuiltMesh built;
  const zCColor inner(1, 0, 0, 1), outer(0, 0, 1, 0.5f);
  const zCVec3 c(0, 1, 0);
  built.mesh.BuildRing(4, 0.2f, 8, 0, kPi / 2, true, 0.5f, inner, outer, c);
  const zSTriangleMesh& ring = built.Shape();
  ASSERT_EQ(ring.GetNbVertices(), 18u);
  // A segment turns by pi/4, half of the texture angle pi/2, so u falls by 0.5 from pair to pair,
  // starting at 1. From the third pair on the clamp holds it at 0.
  const zFloat expectedU[9] = {1, 0.5f, 0, 0, 0, 0, 0, 0, 0};
  for (zUInt32 i = 0; i <= 8; ++i) {
    for (zUInt32 j = 0; j < 2; ++j) {
      const zSVertex& v = ring.m_aVertices[2 * i + j];
      EXPECT_NEAR(v.m_v2TexCoord.m_fX, expectedU[i], 1e-6f) << i;
      // The offset 0.5 is added to both edges: 1 + 0.5 on the inner one and 0 + 0.5 on the outer
      // one.
      EXPECT_EQ(v.m_v2TexCoord.m_fY, j == 0 ? 1.5f : 0.5f);
      EXPECT_EQ(v.m_oColor, j == 0 ? inner : outer);
      EXPECT_NEAR(DistanceXZ(v.m_v3Position, c), j == 0 ? 3.9f : 4.1f, 1e-5f);
      EXPECT_EQ(v.m_v3Position.m_fY, 1.0f);
    }
  }
  // Closed: the last pair on the first.
  EXPECT_NEAR(ring.m_aVertices[16].m_v3Position.m_fX, ring.m_aVertices[0].m_v3Position.m_fX, 1e-5f);
  // The closing pair repeats the first position as vertices of its own, because its u differs:
  // here 0 against 1.
  EXPECT_NEAR(ring.m_aVertices[16].m_v3Position.m_fZ, ring.m_aVertices[0].m_v3Position.m_fZ, 1e-5f);
  // Unclamped, u goes on below 0.
  built.mesh.BuildRing(4, 0.2f, 8, 0, kPi / 2, false, 0, inner, outer, c);
  // Eight steps of 0.5 down from 1 end at -3.
  EXPECT_NEAR(built.Shape().m_aVertices[16].m_v2TexCoord.m_fX, -3.0f, 1e-5f);
}

TEST(zVhManualMesh, HexRingIsTheOutlineAtBothScalesMovedAsRowVectors) {
  zSBuiltMesh built;
  zCMatrix4 m = zCMatrix4::Identity;
  zCMatrix4::SetTranslation(m, zCVec3(10, 1, -5));
  const zCColor colour(0, 1, 0, 1);
  built.mesh.BuildHexRing(colour, m, 1.0f, 2.0f);
  const zSTriangleMesh& hex = built.Shape();
  ASSERT_EQ(hex.GetNbVertices(), 14u);
  // The corners lie at distance 1 from the middle, 0.8660254 being half the square root of 3. The
  // seventh repeats the first to close the ring.
  const zCVec3 outline[7] = {{-1, 0, 0}, {-0.5f, 0, 0.8660254f}, {0.5f, 0, 0.8660254f}, {1, 0, 0},
                             {0.5f, 0, -0.8660254f}, {-0.5f, 0, -0.8660254f}, {-1, 0, 0}};
  for (zUInt32 j = 0; j < 7; ++j) {
    for (zUInt32 e = 0; e < 2; ++e) {
      const zSVertex& v = hex.m_aVertices[2 * j + e];
      // The scale applies before the matrix, so it does not stretch the translation: corner (1, 0,
      // 0) at scale 2 ends at (12, 1, -5). With the translation taken for column vectors the ring
      // would stay around the origin.
      const zCVec3 expected = outline[j] * (e == 0 ? 1.0f : 2.0f) + zCVec3(10, 1, -5);
      EXPECT_NEAR(v.m_v3Position.m_fX, expected.m_fX, 1e-5f) << j;
      EXPECT_NEAR(v.m_v3Position.m_fY, expected.m_fY, 1e-5f) << j;
      EXPECT_NEAR(v.m_v3Position.m_fZ, expected.m_fZ, 1e-5f) << j;
      // u swings between 0 and 1 from corner to corner. Six sides are an even number, so the
      // closing corner has u = 0 like the first and the texture meets without a seam.
      EXPECT_EQ(v.m_v2TexCoord, zCVec2(j % 2 == 1 ? 1.0f : 0.0f, e == 0 ? 1.0f : 0.0f)) << j;
      EXPECT_EQ(v.m_oColor, colour);
    }
  }
}

TEST(zVhManualMesh, LinesSquaresAndRibbonsPlaceTheirRows) {
  zSBuiltMesh built;
  // Quad line along +x, width 2: the side vector is (0, 0, -1).
  built.mesh.BuildQuadLine(zCVec3(0, 0, 0), zCVec3(4, 0, 0), 2, 0.25f, 0.75f);
  const zSTriangleMesh& quad = built.Shape();
  EXPECT_EQ(quad.m_aVertices[0].m_v3Position, zCVec3(0, 0, -1));
  EXPECT_EQ(quad.m_aVertices[1].m_v3Position, zCVec3(0, 0, 1));
  EXPECT_EQ(quad.m_aVertices[2].m_v3Position, zCVec3(4, 0, -1));
  // u runs across the line, and v goes from the value given for the start to the one given for the
  // end.
  EXPECT_EQ(quad.m_aVertices[3].m_v2TexCoord, zCVec2(1, 0.75f));
  EXPECT_EQ(quad.m_aVertices[0].m_v2TexCoord, zCVec2(0, 0.25f));

  built.mesh.BuildSquare(2);
  const zSTriangleMesh& square = built.Shape();
  // The size is the full side, so the corners lie 1 from the origin.
  EXPECT_EQ(square.m_aVertices[0].m_v3Position, zCVec3(1, 0, -1));
  EXPECT_EQ(square.m_aVertices[3].m_v3Position, zCVec3(-1, 0, 1));
  EXPECT_EQ(square.m_aVertices[1].m_v2TexCoord, zCVec2(1, 0));

  // Equal ends: the head alone, centred on the start, facing +z.
  built.mesh.BuildCappedLine(zCVec3(3, 2, 3), zCVec3(3, 7, 3), 1);
  const zSTriangleMesh& head = built.Shape();
  ASSERT_EQ(head.GetNbVertices(), 4u);
  // The two ends differ in height alone, which does not count: the line has no length on the
  // ground and stays at the start's height of 2. A head of width 1 reaches 0.5 to every side of
  // (3, 3).
  EXPECT_EQ(head.m_aVertices[0].m_v3Position, zCVec3(3.5f, 2, 2.5f));
  EXPECT_EQ(head.m_aVertices[1].m_v3Position, zCVec3(2.5f, 2, 2.5f));
  EXPECT_EQ(head.m_aVertices[2].m_v3Position, zCVec3(3.5f, 2, 3.5f));
  // The head uses the second half of the texture, v from 0.5 to 1, even when there is no shaft to
  // use the first.
  EXPECT_EQ(head.m_aVertices[0].m_v2TexCoord, zCVec2(0, 0.5f));
  EXPECT_EQ(head.m_aVertices[3].m_v2TexCoord, zCVec2(1, 1));

  // Length 10, width 1: tail cap, shaft and head cap at v quarters, in the colour.
  const zCColor colour(1, 0.5f, 0, 1);
  built.mesh.BuildDoubleCappedLine(colour, zCVec3(0, 0, 0), zCVec3(10, 0, 0), 1);
  const zSTriangleMesh& arrow = built.Shape();
  ASSERT_EQ(arrow.GetNbVertices(), 8u);
  // A cap is as long as the line is wide and centred on its end, so it reaches half a width past
  // it: -0.5 to 0.5 and 9.5 to 10.5.
  const zFloat rowX[4] = {-0.5f, 0.5f, 9.5f, 10.5f}, rowV[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  for (zUInt32 i = 0; i < 4; ++i) {
    EXPECT_EQ(arrow.m_aVertices[2 * i].m_v3Position, zCVec3(rowX[i], 0, -0.5f)) << i;
    EXPECT_EQ(arrow.m_aVertices[2 * i + 1].m_v2TexCoord, zCVec2(1, rowV[i])) << i;
    EXPECT_EQ(arrow.m_aVertices[2 * i].m_oColor, colour);
  }

  // A flat ribbon without lift, handles on the line: a straight band walked from the end back to
  // the start, u the length walked over the texture length.
  built.mesh.BuildBezierRibbon(zCVec3(0, 0, 0), zCVec3(0, 0, 10), 2, 0, 2.0f / 3.0f, 1, 5, 0.25f);
  const zSTriangleMesh& ribbon = built.Shape();
  // The parameter goes from 1 down to 0 in steps of 0.25, which makes 4 segments and 5 pairs.
  ASSERT_EQ(ribbon.GetNbVertices(), 10u);
  EXPECT_NEAR(ribbon.m_aVertices[0].m_v3Position.m_fZ, 10.0f, 1e-5f);
  EXPECT_NEAR(ribbon.m_aVertices[0].m_v3Position.m_fX, -1.0f, 1e-5f);
  EXPECT_EQ(ribbon.m_aVertices[0].m_v2TexCoord, zCVec2(0, 1));
  EXPECT_NEAR(ribbon.m_aVertices[9].m_v3Position.m_fZ, 0.0f, 1e-5f);
  EXPECT_NEAR(ribbon.m_aVertices[9].m_v2TexCoord.m_fX, 2.0f, 1e-5f);
  // The third pair is halfway: 5 walked over a texture length of 5 gives 1, and the full 10 gives
  // the 2 above.
  EXPECT_NEAR(ribbon.m_aVertices[4].m_v2TexCoord.m_fX, 1.0f, 1e-5f);
  EXPECT_EQ(ribbon.m_aVertices[9].m_oColor, zCColor(1, 1, 1, 1));
}

// Seen from above, every straight builder's triangles face the same way, whichever way the line
// runs: a view that culls back faces shows all of them or none.
TEST(zVhManualMesh, StraightBuildersWindTheirTrianglesAlikeInEveryDirection) {
  // The up component of the first triangle's normal, by the order of its corners.
  const auto facing = [](const zSTriangleMesh& strip) {
    const zSTriangle& t = strip.m_aTriangles[0];
    const zCVec3 a = strip.m_aVertices[t.m_uIndex0].m_v3Position;
    const zCVec3 b = strip.m_aVertices[t.m_uIndex1].m_v3Position;
    const zCVec3 c = strip.m_aVertices[t.m_uIndex2].m_v3Position;
    const zCVec3 u = b - a, v = c - a;
    // This is the y part of the cross product of two edges. Its size is twice the triangle's area
    // on the ground; the test uses just its sign.
    return u.m_fZ * v.m_fX - u.m_fX * v.m_fZ;
  };
  zSBuiltMesh built;
  const zCVec3 ends[] = {zCVec3(0, 0, 5), zCVec3(0, 0, -5), zCVec3(5, 0, 0), zCVec3(-3, 0, 4)};
  for (const zCVec3& end : ends) {
    SCOPED_TRACE(testing::Message() << end.m_fX << " " << end.m_fZ);
    built.mesh.BuildQuadLine(zCVec3(), end, 1, 0, 1);
    // Kept as a number, because the next build overwrites the strip it was computed from.
    const zFloat reference = facing(built.Shape());
    ASSERT_NE(reference, 0.0f);
    built.mesh.BuildLine(zCVec3(), end, 1, zCColor(1, 1, 1, 1));
    // The product is positive exactly when both signs agree, so the test does not fix which side
    // is the front.
    EXPECT_GT(facing(built.Shape()) * reference, 0.0f) << "line";
    built.mesh.BuildCappedLine(zCVec3(), end, 1);
    EXPECT_GT(facing(built.Shape()) * reference, 0.0f) << "capped line";
    built.mesh.BuildBezierRibbon(zCVec3(), end, 1, 2, 1, 1, 4, 0.05f);
    EXPECT_GT(facing(built.Shape()) * reference, 0.0f) << "ribbon";
  }
}

TEST(zVhManualMesh, ARebuildKeepsColoursItDoesNotWriteAndSetColorWritesThemAll) {
  zSBuiltMesh built;
  const zCColor inner(1, 0, 0, 1), outer(0, 0, 1, 1), white(1, 1, 1, 1);
  // Leaves 18 vertices, inner on the even ones and outer on the odd ones, as a trace for the next
  // builds.
  built.mesh.BuildRing(4, 0.2f, 8, 0, 0, false, 0, inner, outer, zCVec3());
  built.mesh.BuildQuadLine(zCVec3(0, 0, 0), zCVec3(0, 0, 4), 1, 0, 1);
  const zSTriangleMesh& quad = built.Shape();
  ASSERT_EQ(quad.GetNbVertices(), 4u);
  // The quad line shrinks the array to its first 4 vertices and writes no colours, so the ring's
  // show through. A caller that wants another colour has to call SetColor after building.
  for (zUInt32 i = 0; i < 4; ++i) EXPECT_EQ(quad.m_aVertices[i].m_oColor, i % 2 == 0 ? inner : outer) << i;
  // Growing again: the new vertices start white, the kept ones keep their colours.
  built.mesh.BuildCappedLine(zCVec3(0, 0, 0), zCVec3(0, 0, 4), 1);
  EXPECT_EQ(built.Shape().m_aVertices[0].m_oColor, inner);
  // Vertices 4 and 5 were ring vertices once, but shrinking to 4 gave them up. Growing to 6 makes
  // them anew in white and does not bring the old colours back.
  EXPECT_EQ(built.Shape().m_aVertices[4].m_oColor, white);
  EXPECT_EQ(built.Shape().m_aVertices[5].m_oColor, white);
  const zCColor faded(0.5f, 0.5f, 0.5f, 0.25f);
  built.mesh.SetColor(faded);
  for (const zSVertex& v : built.Shape().m_aVertices) EXPECT_EQ(v.m_oColor, faded);
  EXPECT_EQ(built.Shape().m_aVertices[5].m_v2TexCoord, zCVec2(1, 1)) << "only the colours change";
}


// A ring built again over what an earlier build, another builder or an outside edit left ends the
// same, byte for byte, as the ring built in a holder of its own.
TEST(zVhManualMesh, ARingBuiltAgainIsTheRingBuiltFromNothing) {
  const zCColor white(1, 1, 1, 1), blue(0, 0, 1, 0.5f);
  struct zSRing {
    zFloat radius, width;
    zInt32 segments;
    zFloat start, textureAngle;
    bool clamp;
    zCColor colour;
    zCVec3 centre;
    // Passes the one colour for both edges and no offset in v; the other values vary from case to
    // case.
    void BuildIn(zCVhManualMesh& mesh) const {
      mesh.BuildRing(radius, width, segments, start, textureAngle, clamp, 0.0f, colour, colour, centre);
    }
  };
  static const zSRing first{4, 0.2f, 16, -1.0f, kPi, false, zCColor(1, 1, 1, 1), zCVec3(1, 0, 2)};
  struct zSCase {
    const char* what;
    // Runs between the two builds and disturbs what the first one left.
    void (*between)(zCVhManualMesh& mesh);
    zSRing again;
  };
  const zSCase cases[] = {
      {"the same ring", [](zCVhManualMesh&) {}, first},
      {"turned", [](zCVhManualMesh&) {}, {4, 0.2f, 16, -1.25f, kPi, false, white, zCVec3(1, 0, 2)}},
      {"moved", [](zCVhManualMesh&) {}, {4, 0.2f, 16, -1.0f, kPi, false, white, zCVec3(3, 0, 2)}},
      {"wider", [](zCVhManualMesh&) {}, {4, 0.4f, 16, -1.0f, kPi, false, white, zCVec3(1, 0, 2)}},
      {"of more segments", [](zCVhManualMesh&) {}, {4, 0.2f, 24, -1.0f, kPi, false, white, zCVec3(1, 0, 2)}},
      {"clamped", [](zCVhManualMesh&) {}, {4, 0.2f, 16, -1.0f, kPi, true, white, zCVec3(1, 0, 2)}},
      {"in another colour", [](zCVhManualMesh&) {}, {4, 0.2f, 16, -1.0f, kPi, false, blue, zCVec3(1, 0, 2)}},
      {"after SetColor", [](zCVhManualMesh& m) { m.SetColor(zCColor(1, 0, 0, 1)); }, first},
      {"after another builder", [](zCVhManualMesh& m) { m.BuildSquare(2.0f); }, first},
      {"after clearing", [](zCVhManualMesh& m) { m.ClearGeometry(); }, first},
      {"after its arrays were cut from outside",
       [](zCVhManualMesh& m) {
         auto* buffer = static_cast<zCMeshBuffer*>(m.m_hMeshBuffer.Peek());
         // The arrays are edited under the buffer's lock. A ring of 16 segments has 34 vertices
         // and 32 triangles; cut to 4 and 2, they no longer fit what a builder might remember, so
         // a rebuild must look at the arrays and not just at its arguments.
         buffer->Lock();
         buffer->m_oTriMesh.m_aVertices.Resize(4);
         buffer->m_oTriMesh.m_aTriangles.Resize(2);
         buffer->Unlock();
       },
       first},
      {"after a smaller ring from the same start in another holder",
       [](zCVhManualMesh&) {
         // The other holder is gone again when the lambda returns. Anything the builder shared
         // between holders would now describe a ring of 8 segments from the same start angle.
         zSBuiltMesh other;
         other.mesh.BuildRing(2, 0.1f, 8, -1.0f, 0, false, 0, zCColor(), zCColor(), zCVec3());
       },
       first},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    zSBuiltMesh built;
    // This build leaves the state that the case then changes. A rebuild may reuse parts of it as
    // long as the result does not show it.
    first.BuildIn(built.mesh);
    c.between(built.mesh);
    c.again.BuildIn(built.mesh);
    zSBuiltMesh fresh;
    c.again.BuildIn(fresh.mesh);
    const zSTriangleMesh& got = built.Shape();
    const zSTriangleMesh& want = fresh.Shape();
    ASSERT_EQ(got.GetNbVertices(), want.GetNbVertices());
    ASSERT_EQ(got.GetNbTriangles(), want.GetNbTriangles());
    // Comparing bytes leaves no room for rounding: turning the old positions by the difference of
    // two start angles would fail here, and so would 0 against -0.
    for (zUInt32 i = 0; i < got.GetNbVertices(); ++i)
      ASSERT_EQ(std::memcmp(&got.m_aVertices[i], &want.m_aVertices[i], sizeof(zSVertex)), 0) << "vertex " << i;
    // The length comes from got alone, so the equal counts asserted above are what keeps this from
    // reading past the end of want.
    EXPECT_EQ(std::memcmp(got.m_aTriangles.GetItems(), want.m_aTriangles.GetItems(),
                          sizeof(zSTriangle) * got.GetNbTriangles()),
              0);
  }
}

}  // namespace

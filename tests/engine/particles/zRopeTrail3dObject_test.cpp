// Ropes: their first shape, the relaxation of their interior, their sides and their ribbon.

#include "engine/particles/zRopeTrail3dObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The ropes checked with this lie along x, so the x values alone describe their shape.
std::vector<zFloat> RopeXs(const zSRope& rope) {
  std::vector<zFloat> xs;
  for (const zSTrailPoint& p : rope.m_pTrail->m_aPoints) xs.push_back(p.m_v3Position.m_fX);
  return xs;
}

}  // namespace

TEST(zCRopeTrail3dObject, ANewRopeStartsBetweenTheEndAndTheMiddleWithTimesFromZeroToOne) {
  zCRopeTrail3dObject object;
  zSRope* rope = object.CreateRope(zCVec3(0.0f, 0.0f, 0.0f), zCVec3(10.0f, 0.0f, 0.0f), 4);
  EXPECT_EQ(rope->m_fRestLength, 10.0f);
  EXPECT_EQ(rope->m_uPointCount, 4u);
  EXPECT_EQ(rope->m_pTrail->m_fInitialLife, 2.0f);
  ASSERT_EQ(object.GetTank().GetTrails().GetCount(), 1u);
  // An interior point starts at end + (middle - end) * time: 10 - 5 * 0.25 = 8.75 and 10 - 5 * 0.5
  // = 7.5. The points are therefore not in order along the rope until it has relaxed.
  EXPECT_EQ(RopeXs(*rope), (std::vector<zFloat>{0.0f, 8.75f, 7.5f, 10.0f}));
  std::vector<zFloat> times;
  for (const zSTrailPoint& p : rope->m_pTrail->m_aPoints) times.push_back(p.m_fTime);
  // Times are index over point count, except that the last point is set to 1 instead of 3/4.
  EXPECT_EQ(times, (std::vector<zFloat>{0.0f, 0.25f, 0.5f, 1.0f}));
}

TEST(zCRopeTrail3dObject, AStretchedRopeMovesEachInteriorPointToTheMiddleOfItsMovedNeighbours) {
  zCRopeTrail3dObject object;
  zSRope* rope = object.CreateRope(zCVec3(0.0f, 0.0f, 0.0f), zCVec3(10.0f, 0.0f, 0.0f), 4);
  const zSTimePair step{0.05f, 0.0f};
  object.Update(&step);
  // The sweep runs forward in place, at weight 1 for this step. Point 1 moves to (0 + 7.5) / 2 =
  // 3.75, and point 2 already uses that new value: (3.75 + 10) / 2 = 6.875.
  EXPECT_EQ(RopeXs(*rope), (std::vector<zFloat>{0.0f, 3.75f, 6.875f, 10.0f}));
  for (const zSTrailPoint& p : rope->m_pTrail->m_aPoints) EXPECT_EQ(p.m_v3Side, zCVec3(0.0f, -1.0f, 0.0f));
  const zCMeshBuffer& buffer = *object.GetMeshBuffer();
  EXPECT_EQ(buffer.m_uStreamMask, 29u);
  // Each of the three segments takes four triangles.
  EXPECT_EQ(buffer.m_oTriMesh.GetNbTriangles(), 12u);
  EXPECT_EQ(object.m_oMeshBounds, zCBox3(0.0f, -1.0f, 0.0f, 10.0f, 1.0f, 0.0f));

  // Moving the ends is enough for the next frame to follow.
  rope->m_v3Start = zCVec3(0.0f, 4.0f, 0.0f);
  object.Update(&step);
  EXPECT_EQ(rope->m_pTrail->m_aPoints[0].m_v3Position, zCVec3(0.0f, 4.0f, 0.0f));
  EXPECT_GT(rope->m_pTrail->m_aPoints[1].m_v3Position.m_fY, 0.0f);
}

TEST(zCRopeTrail3dObject, TheWeightIsQuickWhenStretchedSlowWhenSlackAndCapped) {
  struct Case {
    zFloat dt, r, w;
  } const cases[] = {{0.05f, 1.0f, 1.0f}, {0.01f, 1.0f, 0.5f}, {0.1f, 0.0f, 0.3f}, {0.05f, 0.5f, 0.575f},
                     {0.05f, 3.0f, 1.95f}};
  // The values fit a blend by the second input, from three times the step up to fifty times the
  // step held at 1. For 0.05 and 0.5 that is 0.15 + 0.5 * 0.85 = 0.575. For 0.05 and 3 the blend
  // would reach 2.7, and the cap holds it at 1.95.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(zRopeRelaxWeight(c.dt, c.r), c.w) << c.dt << " " << c.r;
}

TEST(zCRopeTrail3dObject, ATwoPointRopeKeepsTheDefaultSideAndDrawsOneQuad) {
  zCRopeTrail3dObject object;
  zSRope* rope = object.CreateRope(zCVec3(0.0f, 0.0f, 0.0f), zCVec3(3.0f, 0.0f, 0.0f), 2);
  const zSTimePair step{0.05f, 0.0f};
  object.Update(&step);
  // Without an interior point no side is computed, so both ends keep the one they were created
  // with.
  for (const zSTrailPoint& p : rope->m_pTrail->m_aPoints) EXPECT_EQ(p.m_v3Side, zCVec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(object.GetMeshBuffer()->m_oTriMesh.GetNbTriangles(), 4u);
  EXPECT_EQ(object.GetMeshBuffer()->m_oTriMesh.GetNbVertices(), 4u);
}

TEST(zCRopeTrail3dObject, InteriorPointsBetweenCoincidingNeighboursGetNoSide) {
  zCRopeTrail3dObject object;
  zSRope* rope = object.CreateRope(zCVec3(1.0f, 1.0f, 0.0f), zCVec3(1.0f, 1.0f, 0.0f), 3);
  const zSTimePair step{0.05f, 0.0f};
  object.Update(&step);
  // Equal neighbours give no direction to build a side from, and the result must be zero, not NaN.
  // The ends show zero too instead of their default, since they follow the interior point.
  for (const zSTrailPoint& p : rope->m_pTrail->m_aPoints) EXPECT_EQ(p.m_v3Side, zCVec3(0.0f, 0.0f, 0.0f));
}

TEST(zCRopeTrail3dObject, EndsFarBeyondTheRestLengthStayFiniteOverAThousandFrames) {
  for (zFloat stretch : {2.0f, 3.0f, 10.0f}) {
    SCOPED_TRACE(stretch);
    zCRopeTrail3dObject object;
    zSRope* rope = object.CreateRope(zCVec3(0.0f, 0.0f, 0.0f), zCVec3(10.0f * stretch, 0.0f, 0.0f), 20);
    const zSTimePair step{0.05f, 0.0f};
    for (int frame = 0; frame < 1000; ++frame) object.Update(&step);
    for (const zSTrailPoint& p : rope->m_pTrail->m_aPoints) {
      ASSERT_TRUE(std::isfinite(p.m_v3Position.m_fX));
      // Interior points must stay between the two ends however many frames run; 1e-3 is left for
      // rounding.
      EXPECT_GE(p.m_v3Position.m_fX, -1e-3f);
      EXPECT_LE(p.m_v3Position.m_fX, 10.0f * stretch + 1e-3f);
    }
  }
}

TEST(zCRopeTrail3dObject, ADestroyedRopeTakesItsTrailFromTheTank) {
  zCRopeTrail3dObject object;
  zSRope* first = object.CreateRope(zCVec3(0.0f, 0.0f, 0.0f), zCVec3(1.0f, 0.0f, 0.0f), 3);
  zSRope* second = object.CreateRope(zCVec3(0.0f, 0.0f, 0.0f), zCVec3(2.0f, 0.0f, 0.0f), 3);
  // The pointer to the first rope must not be used after this. The remaining trail is compared by
  // address, so removing the wrong one would show.
  object.DestroyRope(first);
  ASSERT_EQ(object.GetTank().GetTrails().GetCount(), 1u);
  EXPECT_EQ(object.GetTank().GetTrails()[0], second->m_pTrail);
  EXPECT_EQ(object.m_apRopes.GetCount(), 1u);
}

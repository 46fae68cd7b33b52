#include "common/math/zBox3.h"
#include "common/math/zMatrix4.h"
#include "common/math/zShapes.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

const zCBox3 kUnit(0, 0, 0, 1, 1, 1);

} // namespace

TEST(zBox3, AddPointStartsFromTheEmptyBoxButTheZeroBoxKeepsTheOrigin) {
  const zCVec3 p(2.0f, 3.0f, 4.0f);
  zCBox3 empty = zCBox3::Empty;
  empty.AddPoint(p);
  EXPECT_EQ(empty, zCBox3(p));

  zCBox3 zero;
  zero.AddPoint(p);
  EXPECT_EQ(zero, zCBox3(0, 0, 0, 2, 3, 4));
}

TEST(zBox3, AddBoxOrSetReplacesOnlyABoxWhoseSixValuesAreZero) {
  const zCBox3 far(5, 5, 5, 6, 6, 6);
  struct Case {
    zCBox3 start;
    zCBox3 expected;
  } const cases[] = {
      {zCBox3(), far},                                  // zero box: taken whole, the origin dropped
      {zCBox3(0, 0, 0, 0, 0, 1), zCBox3(0, 0, 0, 6, 6, 6)}, // one value set: a union
      {zCBox3(1, 1, 1, 2, 2, 2), zCBox3(1, 1, 1, 6, 6, 6)},
      {zCBox3::Empty, far},                             // the empty box unites into the other box
  };
  for (const Case& c : cases) {
    zCBox3 box = c.start;
    box.AddBoxOrSet(far);
    EXPECT_EQ(box, c.expected);
  }
}

TEST(zBox3, ContainmentIncludesTheFacesAndTheMarginShrinksTheBox) {
  const zCBox3 box(0, 0, 0, 2, 2, 2);
  EXPECT_TRUE(box.Contains({2.0f, 1.0f, 0.0f}));
  EXPECT_FALSE(box.Contains({2.0001f, 1.0f, 1.0f}));
  EXPECT_TRUE(box.ContainsWithMargin({1.5f, 1.0f, 1.0f}, 0.5f));
  EXPECT_FALSE(box.ContainsWithMargin({1.6f, 1.0f, 1.0f}, 0.5f));
  // A margin above half the size leaves no point at all, not even the centre.
  for (zFloat x = -1.0f; x <= 3.0f; x += 0.25f) {
    EXPECT_FALSE(box.ContainsWithMargin({x, 1.0f, 1.0f}, 1.01f)) << x;
  }
}

TEST(zBox3, OverlapAndSphereTestsCountTouchingAsMeeting) {
  EXPECT_TRUE(kUnit.Overlaps(zCBox3(1, 1, 1, 2, 2, 2)));
  EXPECT_FALSE(kUnit.Overlaps(zCBox3(1, 1, 1.001f, 2, 2, 2)));
  EXPECT_TRUE(kUnit.IntersectsSphere({3.0f, 0.5f, 0.5f}, 2.0f));
  EXPECT_FALSE(kUnit.IntersectsSphere({2.0f, 2.0f, 0.5f}, 1.4f));
  EXPECT_EQ(kUnit.ClampPoint({-3.0f, 0.25f, 9.0f}), zCVec3(0.0f, 0.25f, 1.0f));
}

TEST(zBox3, IsNearPointMeasuresTheTrueDistanceToTheBox) {
  const zCBox3 box(0, 0, 0, 2, 2, 2);
  struct Case {
    zCVec3 p;
    zFloat r;
    bool near;
  } const cases[] = {
      {{3.0f, 1.0f, 1.0f}, 1.0f, true},       // exactly r from a face
      {{1.0f, 1.0f, 1.0f}, 0.0f, true},       // inside
      {{3.5f, 1.0f, 1.0f}, 1.0f, false},      // beyond the grown box
      // r + 0.001 beyond an edge along the diagonal: inside the grown box, too far from the edge.
      {{2.0f + 0.70781f, 2.0f + 0.70781f, 1.0f}, 1.0f, false},
      {{2.0f + 0.7071f, 2.0f + 0.7071f, 1.0f}, 1.0f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box.IsNearPoint(c.p, c.r), c.near) << c.p.m_fX << " " << c.p.m_fY;
  }
}

TEST(zBox3, ConstructionFromPointsOrderingAndGrowth) {
  EXPECT_EQ(zCBox3::FromPoints({3, -1, 2}, {1, 4, 2}), zCBox3(1, -1, 2, 3, 4, 2));
  EXPECT_EQ(zCBox3::FromCenterRadius({1, 2, 3}, 0.5f), zCBox3(0.5f, 1.5f, 2.5f, 1.5f, 2.5f, 3.5f));

  zCBox3 box(3, 0, 5, 1, 2, 4);
  box.Order();
  EXPECT_EQ(box, zCBox3(1, 0, 4, 3, 2, 5));
  box.AddSegment({0, 9, 4}, {-1, 1, 4});
  EXPECT_EQ(box, zCBox3(-1, 0, 4, 3, 9, 5));
  box.Grow(1.0f);
  box.Grow(zCVec3(0, 0, 2));
  EXPECT_EQ(box, zCBox3(-2, -1, 1, 4, 10, 8));

  EXPECT_TRUE(zCBox3::Empty.IsEmpty());
  EXPECT_FALSE(zCBox3().IsEmpty());
  EXPECT_TRUE(zCBox3(0, 1, 0, 0, 0, 0).IsEmpty());
  EXPECT_TRUE(zCBox3().IsZero());
  EXPECT_FALSE(zCBox3(0, 0, 0, 0, 0, 1).IsZero());
  EXPECT_EQ(zCBox3(0, 0, 0, 2, 1, 3).GetHalfExtent(), zCVec3(1.0f, 0.5f, 1.5f));
}

TEST(zBox3, BoundsOfNoPointIsTheEmptyBox) {
  zCBox3 box(1, 2, 3, 4, 5, 6);
  zCBox3::FromPointArray(0, nullptr, box);
  for (zInt i = 0; i < 3; ++i) {
    EXPECT_EQ(std::bit_cast<zUInt32>(box.m_v3Min[i]), 0x7F7FFFFFu);
    EXPECT_EQ(std::bit_cast<zUInt32>(box.m_v3Max[i]), 0xFF7FFFFFu);
  }
  EXPECT_EQ(box.m_v3Min.m_fX, 3.4028235e38f);

  const zCVec3 points[] = {{1, 5, -2}, {-3, 0, 0}, {2, 1, 7}};
  zCBox3::FromPointArray(3, points, box);
  EXPECT_EQ(box, zCBox3(-3, 0, -2, 2, 5, 7));
}

TEST(zBox3, TransformGivesTheTightBoxOfTheTurnedBox) {
  const zCBox3 box(1, 0, 10, 3, 1, 14);
  zCBox3 out;
  zCBox3::Transform(zCMatrix4::Identity, box, out);
  EXPECT_EQ(out, box);

  // A quarter turn about Y (x goes to -z, z to x), then a move: the x and z extents swap.
  zCMatrix4 m;
  m.SetRow(0, {0, 0, -1});
  m.SetRow(1, {0, 1, 0});
  m.SetRow(2, {1, 0, 0});
  m.SetRow(3, {100, 200, 300});
  zCBox3::Transform(m, box, out);
  EXPECT_EQ(out, zCBox3(110, 200, 297, 114, 201, 299));
  EXPECT_EQ(out.GetExtent(), zCVec3(4, 1, 2));

  // The separate-corner form may write over its own input.
  zCBox3 same = box;
  zCBox3::Transform(m, same.m_v3Min, same.m_v3Max, same);
  EXPECT_EQ(same, out);

  zCBox3 acc = zCBox3::Empty;
  zCBox3::AddTransformed(box, m, acc);
  EXPECT_EQ(acc, out);
  zCBox3::AddTransformed(box, zCMatrix4::Identity, acc);
  EXPECT_EQ(acc, zCBox3(1, 0, 10, 114, 201, 299));
}

TEST(zBox3, CornersFacesRadiusAndScaleFollowTheBoxAxes) {
  const zCBox3 box(0, 0, 0, 2, 4, 6);
  zCVec3 corners[8];
  box.GetCorners(corners);
  // x from bit 2, y from bit 1, z from bit 0.
  const zCVec3 expectedCorners[8] = {{0, 0, 0}, {0, 0, 6}, {0, 4, 0}, {0, 4, 6},
                                     {2, 0, 0}, {2, 0, 6}, {2, 4, 0}, {2, 4, 6}};
  for (zInt k = 0; k < 8; ++k) EXPECT_EQ(corners[k], expectedCorners[k]) << k;
  // The second list takes y from bit 0 and z from bit 1.
  zCVec3 cornersYFirst[8];
  box.GetCornersYFirst(cornersYFirst);
  const zCVec3 expectedYFirst[8] = {{0, 0, 0}, {0, 4, 0}, {0, 0, 6}, {0, 4, 6},
                                    {2, 0, 0}, {2, 4, 0}, {2, 0, 6}, {2, 4, 6}};
  for (zInt k = 0; k < 8; ++k) EXPECT_EQ(cornersYFirst[k], expectedYFirst[k]) << k;

  zCVec3 faces[6];
  box.GetFaceCenters(faces);
  const zCVec3 expectedFaces[6] = {{0, 2, 3}, {2, 2, 3}, {1, 0, 3}, {1, 4, 3}, {1, 2, 0}, {1, 2, 6}};
  for (zInt k = 0; k < 6; ++k) EXPECT_EQ(faces[k], expectedFaces[k]) << k;

  EXPECT_FLOAT_EQ(box.GetBoundingRadius(), zSqrt(14.0f));

  zCBox3 scaled = box;
  scaled.ScaleAboutCenter({2.0f, 0.5f, 0.0f});
  EXPECT_EQ(scaled, zCBox3(-1, 1, 3, 3, 3, 3));
}

TEST(zBox3, ConeMeetsABoxThroughItsBoundingSphere) {
  // Half angle 45 degrees: the bounding sphere has the cone's length as radius, centred one length
  // down the axis, so it reaches exactly to x = 4 here.
  const zCVec3 axis(1, 0, 0), apex(0, 0, 0);
  EXPECT_TRUE(zCCone::IntersectsBox(axis, apex, zCBox3(4, -1, -1, 5, 1, 1), 2.0f, zPI / 4));
  EXPECT_FALSE(zCCone::IntersectsBox(axis, apex, zCBox3(4.001f, -1, -1, 5, 1, 1), 2.0f, zPI / 4));
  EXPECT_TRUE(zCCone::IntersectsBox(axis, apex, zCBox3(-1, -1, -1, 0, 1, 1), 2.0f, zPI / 4));

  const zCCone cone({1, 2, 3}, {0, 1, 0}, 2.0f, zPI / 4);
  EXPECT_EQ(cone.GetBaseCenter(), zCVec3(1, 4, 3));
  EXPECT_FLOAT_EQ(cone.GetBaseRadius(), 2.0f);
}

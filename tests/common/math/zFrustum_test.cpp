#include "common/math/zFrustum.h"
#include "common/math/zMatrix4.h"

#include <gtest/gtest.h>

namespace {

// The identity as view-projection: clip space itself, the cube -1..1 on every axis.
zCFrustum ClipCube() {
  zCFrustum f;
  f.SetFromMatrix(zCMatrix4::Identity);
  return f;
}

} // namespace

TEST(zFrustum, PlanesFromAMatrixComeInFixedOrderWithOutwardNormals) {
  const zCFrustum f = ClipCube();
  const zCPlane expected[6] = {
      {{-1, 0, 0}, 1}, {{1, 0, 0}, 1},  // left, right
      {{0, 1, 0}, 1},  {{0, -1, 0}, 1}, // top, bottom
      {{0, 0, -1}, 1}, {{0, 0, 1}, 1},  // near (z >= -w), far
  };
  for (zInt k = 0; k < 6; ++k) {
    EXPECT_EQ(f.m_aPlanes[k].m_v3Normal, expected[k].m_v3Normal) << k;
    EXPECT_EQ(f.m_aPlanes[k].m_fDistance, expected[k].m_fDistance) << k;
  }
}

TEST(zFrustum, APerspectiveViewKeepsWhatLiesJustBeyondTheNearPlane) {
  // Camera at the origin looking down -Z, near 1, far 100, 90 degrees: depth runs -1..1 in clip
  // space, so a near plane at z >= 0 would cull everything closer than about 2.
  zCMatrix4 projection;
  zCMatrix4::SetPerspective(projection, zHALF_PI, 1.0f, 1.0f, 100.0f);
  zCFrustum f;
  f.SetFromMatrix(projection);
  struct Case {
    zCVec3 p;
    bool outside;
  } const cases[] = {
      {{0, 0, -0.9f}, true},   {{0, 0, -1.1f}, false}, {{0, 0, -1.5f}, false}, {{0, 0, -99}, false},
      {{0, 0, -101}, true},    {{0, 0, 5}, true},      {{1.4f, 0, -1.5f}, false}, {{1.6f, 0, -1.5f}, true},
      {{0, -1.6f, -1.5f}, true}, {{0, 1.4f, -1.5f}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.IsPointOutside(c.p), c.outside) << c.p.m_fX << " " << c.p.m_fY << " " << c.p.m_fZ;
  }
  for (const zCPlane& plane : f.m_aPlanes) EXPECT_NEAR(plane.m_v3Normal.GetNorm(), 1.0f, 1e-6f);

  // Past the far corner of the volume, yet each of the right and far planes has a corner of the box
  // on its inner side: the plane-by-plane test keeps it.
  EXPECT_FALSE(f.IsBoxOutside(zCBox3(101, -1, -103, 102, 1, -99)));
  EXPECT_TRUE(f.IsBoxOutside(zCBox3(101, -1, -100, 102, 1, -99)));
}

TEST(zFrustum, ABoxIsOutsideOnlyWhenEveryCornerIsStrictlyBeyondOnePlane) {
  const zCFrustum f = ClipCube();
  struct Case {
    zCBox3 box;
    bool outside;
  } const cases[] = {
      {zCBox3(1, 1, 1, 2, 2, 2), false},         // touches the volume at one corner
      {zCBox3(1.001f, -1, -1, 2, 1, 1), true},
      {zCBox3(-3, -3, -3, 3, 3, 3), false},      // encloses the volume
      {zCBox3(-0.5f, -0.5f, -9, 0.5f, 0.5f, -1.001f), true},
      {zCBox3(0.5f, 1.1f, -1, 1.5f, 2, 1), true}, // beyond the top plane, straddling the right one
      {zCBox3(0.9f, 0.9f, -1, 3, 3, 1), false},   // straddles both
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.IsBoxOutside(c.box), c.outside) << c.box.m_v3Min.m_fX;
  }
  // Built from two points, grown by a margin, or carried through a matrix first.
  EXPECT_TRUE(f.IsBoxOutside(zCVec3(3, 0, 0), zCVec3(1.5f, 0.5f, 0.5f)));
  EXPECT_FALSE(f.IsBoxOutside(zCVec3(3, 0, 0), zCVec3(1.5f, 0.5f, 0.5f), 0.5f));
  zCMatrix4 move;
  zCMatrix4::SetTranslationMatrix(move, {-2, 0, 0});
  EXPECT_FALSE(f.IsBoxOutside(zCBox3(2, 0, 0, 2.5f, 1, 1), move));
}

TEST(zFrustum, ASphereTouchingAPlaneFromOutsideIsNotOutside) {
  const zCFrustum f = ClipCube();
  EXPECT_FALSE(f.IsSphereOutside({3, 0, 0}, 2.0f));
  EXPECT_TRUE(f.IsSphereOutside({3, 0, 0}, 1.999f));
  const zFloat packed[4] = {0, -3.5f, 0, 2.5f};
  EXPECT_FALSE(f.IsSphereOutside(packed));
  EXPECT_FALSE(f.IsPointOutside({1, 1, 1}));
  EXPECT_TRUE(f.IsPointOutside({0, 0, 1.0001f}));
}

TEST(zFrustum, AConeIsCulledThroughTheSphereAroundApexAndRim) {
  zCVec3 center;
  zFloat radius = 0.0f;
  zGetConeBoundingSphere({1, 2, 3}, {0, 0, 1}, 5.0f, zPI / 4, center, radius);
  EXPECT_EQ(radius, 5.0f);
  EXPECT_EQ(center, zCVec3(1, 2, 8));

  // A narrower cone: h / (2 cos^2 t).
  zGetConeBoundingSphere({0, 0, 0}, {1, 0, 0}, 3.0f, 0.5f, center, radius);
  const zFloat c = zCos(0.5f);
  EXPECT_NEAR(radius, 3.0f / (2.0f * c * c), 1e-5f);

  const zCFrustum f = ClipCube();
  // Pointing away from the volume: the sphere (centre x = 5, radius 2) lies beyond x = 1.
  EXPECT_TRUE(f.IsConeOutside({3, 0, 0}, {1, 0, 0}, 2.0f, zPI / 4));
  // Pointing towards it: the sphere reaches x = -1.
  EXPECT_FALSE(f.IsConeOutside({3, 0, 0}, {-1, 0, 0}, 2.0f, zPI / 4));
}

TEST(zFrustum, CameraPlanesBoundTheVolumeBetweenNearAndFar) {
  // Looking along +Z with right X and up Y; the near rectangle is 2 x 2 at distance 1.
  zCFrustum f;
  f.SetFromCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, 1.0f, 10.0f, 1.0f, 1.0f);
  EXPECT_NEAR(f.m_aPlanes[0].m_v3Normal.m_fX, 0.70710677f, 1e-6f); // right first
  EXPECT_NEAR(f.m_aPlanes[1].m_v3Normal.m_fX, -0.70710677f, 1e-6f);
  EXPECT_NEAR(f.m_aPlanes[2].m_v3Normal.m_fY, 0.70710677f, 1e-6f);
  EXPECT_NEAR(f.m_aPlanes[3].m_v3Normal.m_fY, -0.70710677f, 1e-6f);
  EXPECT_EQ(f.m_aPlanes[4].m_v3Normal, zCVec3(-0.0f, -0.0f, -1));
  EXPECT_EQ(f.m_aPlanes[4].m_fDistance, -1.0f);
  EXPECT_EQ(f.m_aPlanes[5].m_fDistance, 10.0f);

  struct Case {
    zCVec3 p;
    bool outside;
  } const cases[] = {
      {{0, 0, 5}, false}, {{4.9f, 0, 5}, false}, {{5.1f, 0, 5}, true}, {{0, -5.1f, 5}, true},
      {{0, 0, 0.9f}, true}, {{0, 0, 10}, false}, {{0, 0, 10.1f}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(f.IsPointOutside(c.p), c.outside) << c.p.m_fX << " " << c.p.m_fZ;
}

TEST(zFrustum, ProjectionDropsThePointOntoEachPlane) {
  const zCFrustum f = ClipCube();
  zCVec3 out[6];
  f.ProjectPoint({3, 0.5f, 0}, out);
  EXPECT_EQ(out[zCFrustum::Left], zCVec3(-1, 0.5f, 0));
  EXPECT_EQ(out[zCFrustum::Right], zCVec3(1, 0.5f, 0));
  EXPECT_EQ(out[zCFrustum::Top], zCVec3(3, 1, 0));
  EXPECT_EQ(out[zCFrustum::Far], zCVec3(3, 0.5f, 1));
}

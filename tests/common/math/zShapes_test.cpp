/*
 * Checks the values that default-constructed shapes, matrices and quaternions start with, and that
 * a sphere's stored square follows its radius.
 */
#include "common/math/zExtentUnion.h"
#include "common/math/zIntRect.h"
#include "common/math/zShapes.h"

#include <gtest/gtest.h>

TEST(zShapes, DefaultsAreTheNeutralValues) {
  // The zero box, a point at the origin: not the empty box.
  EXPECT_EQ(zCBox3(), zCBox3(0, 0, 0, 0, 0, 0));
  EXPECT_EQ(zCQuaternion(), zCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(zCMatrix4(), zCMatrix4::Identity);
  // In a 4x4 matrix stored as 16 floats, the indices divisible by 5 (0, 5, 10, 15) are the
  // diagonal.
  for (zInt i = 0; i < 16; ++i) EXPECT_EQ(zCMatrix4()[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
  EXPECT_EQ(zCIntRect(), zCIntRect(0, 0, 0, 0));

  const zCOExtentUnion o;
  EXPECT_EQ(o.m_oExtent.iType, zCExtentUnion::Box);
  EXPECT_EQ(o.m_oExtent.m_v3HalfExtents, zCVec3(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(o.m_oExtent.m_fSphereRadius, 0.0f);
  EXPECT_EQ(o.m_oExtent.m_fConeHalfHeight, 0.0f);
  EXPECT_EQ(o.m_m4Frame, zCMatrix4::Identity);

  const zCOBox3 b;
  EXPECT_EQ(b.m_m4Transform, zCMatrix4::Identity);
  EXPECT_EQ(b.m_b3Box, zCBox3());
}

TEST(zShapes, SphereRadiusSetterKeepsTheSquareInStep) {
  zCSphere s;
  s.SetRadius(3.0f);
  EXPECT_EQ(s.GetRadius(), 3.0f);
  // The square is a separate field, so code that reads it relies on the setter having refreshed
  // it: 3 gives 9.
  EXPECT_EQ(s.m_fSquareRadius, 9.0f);
}

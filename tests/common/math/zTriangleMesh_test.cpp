#include "common/math/zTriangleMesh.h"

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

#include "game/ship/zVhShipHexExt.h"

#include <gtest/gtest.h>

TEST(zVhShipHexExt, AnExtensionStartsActiveAndItsNodeFollowsTheHex) {
  zCBasicHexNode hex;
  hex.m_oCell = {2, 1};
  hex.m_uAngle = 3;
  zCVhShipHexExt ext;
  EXPECT_TRUE(ext.m_bActive);
  EXPECT_EQ(ext.m_uValue, 0u);
  EXPECT_EQ(ext.m_pMesh, nullptr);
  EXPECT_FALSE(ext.m_oManualMesh.HasGeometry());
  ext.m_oNode.LinkTo(hex);
  ext.m_oNode.m_oCell = {0, 1};
  // The cell ahead of a hex turned half round is the one below it.
  EXPECT_EQ(ext.m_oNode.GetGlobalCell(), (zSHexCellPos{2, 0}));
}

#include "common/math/zScalar.h"

#include <gtest/gtest.h>

namespace {

TEST(zScalar, CeilingAndFloorRoundTowardTheirSide) {
  const struct {
    zFloat fValue;
    zFloat fCeil;
    zFloat fFloor;
  } aCases[] = {
      {1.2f, 2.0f, 1.0f}, {-1.2f, -1.0f, -2.0f}, {3.0f, 3.0f, 3.0f}, {0.0f, 0.0f, 0.0f}, {16777216.0f, 16777216.0f, 16777216.0f},
  };
  for (const auto& c : aCases) {
    EXPECT_EQ(zCeil(c.fValue), c.fCeil) << c.fValue;
    EXPECT_EQ(zFloor(c.fValue), c.fFloor) << c.fValue;
  }
}

}  // namespace

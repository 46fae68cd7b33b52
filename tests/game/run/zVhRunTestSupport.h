/*
 * Compares two vectors axis by axis within a tolerance, so a failure names the axis that differs.
 */
#pragma once
// What the run's tests share.

#include "common/math/zVec.h"

#include <gtest/gtest.h>

inline void zExpectRunVec(const zCVec3& v, const zCVec3& expected, zFloat tolerance = 1e-4f) {
  EXPECT_NEAR(v.m_fX, expected.m_fX, tolerance);
  EXPECT_NEAR(v.m_fY, expected.m_fY, tolerance);
  EXPECT_NEAR(v.m_fZ, expected.m_fZ, tolerance);
}

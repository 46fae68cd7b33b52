#include "game/ship/zHexGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The rotation of a vector about +Y by the hex angle, through the quaternion the angle gives.
zCVec3 Turn(const zCVec3& v, zUInt angle) {
  zCVec3 out;
  zCQuaternion::Rotate(out, v, zHexAngleRotation(angle));
  return out;
}

void ExpectNear(const zCVec3& a, const zCVec3& b, const char* what) {
  EXPECT_NEAR(a.m_fX, b.m_fX, 1e-4f) << what;
  EXPECT_NEAR(a.m_fY, b.m_fY, 1e-4f) << what;
  EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-4f) << what;
}

} // namespace

TEST(zHexGeometry, CentresGrowTowardsMinusXWithOddColumnsHalfARowUp) {
  struct Case {
    zInt col, row;
    zCVec3 centre;
  } cases[] = {
      {0, 0, {0.0f, 0.0f, 0.0f}},
      {1, 0, {-1.8f, 0.0f, 1.0392305f}},
      {-1, 0, {1.8f, 0.0f, 1.0392305f}},
      {0, 1, {0.0f, 0.0f, 2.0784610f}},
      {-2, -1, {3.6f, 0.0f, -2.0784610f}},
      {3, 2, {-5.4f, 0.0f, 5.1961524f}},
  };
  for (const Case& c : cases) ExpectNear(zHexCellCentre(c.col, c.row), c.centre, "centre");
}

TEST(zHexGeometry, AnAngleTurnsDirectionZeroOntoItsNeighbour) {
  // Direction k's neighbour lies at heading k * 60 degrees from +Z towards +X, and the rotation of
  // angle k carries the direction-0 neighbour there, from even and odd columns alike.
  for (zInt col : {0, 1, -1, 4}) {
    const zCVec3 centre = zHexCellCentre(col, 0);
    const zSHexCellPos up = zHexNeighbourOffset(col, 0);
    const zCVec3 ahead = zHexCellCentre(col + up.m_iCol, up.m_iRow) - centre;
    for (zUInt k = 0; k < 6; ++k) {
      const zSHexCellPos step = zHexNeighbourOffset(col, k);
      const zCVec3 toward = zHexCellCentre(col + step.m_iCol, step.m_iRow) - centre;
      const zFloat heading = std::atan2(toward.m_fX, toward.m_fZ);
      EXPECT_NEAR(std::remainder(heading - k * 1.0471976f, 6.2831853f), 0.0f, 1e-5f) << col << " " << k;
      ExpectNear(Turn(ahead, k), toward, "turned");
    }
  }
  const zCQuaternion q = zHexAngleRotation(1);
  EXPECT_NEAR(q.m_fY, 0.5f, 1e-6f);
  EXPECT_NEAR(q.m_fW, std::sqrt(3.0f) / 2.0f, 1e-6f);
  EXPECT_EQ(zHexAngleRotation(9), zHexAngleRotation(3)); // a stored angle past 5 turns mod 6
}

TEST(zHexGeometry, APointFallsInTheCellWhoseHexagonHoldsIt) {
  struct Case {
    zFloat x, z;
    zSHexCellPos cell;
  } cases[] = {
      // The band columns -1 and 0 share: the nearer centre wins.
      {0.9f, 0.52f, {-1, 0}},
      {0.9f, 0.5f, {0, 0}},
      {0.0f, 0.0f, {0, 0}},
      {-1.8f, 1.0392305f, {1, 0}},
      {1.8f, 1.0392305f, {-1, 0}},
      // A horizontal border belongs to the upper cell.
      {0.0f, 1.0392305f, {0, 1}},
      {0.0f, -1.0392305f, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zHexCellFromPoint(c.x, 0.0f, c.z), c.cell) << c.x << ", " << c.z;
  }
  // Every centre, and points well inside each hexagon, map back to their cell.
  for (zInt col = -5; col <= 5; ++col) {
    for (zInt row = -5; row <= 5; ++row) {
      const zCVec3 centre = zHexCellCentre(col, row);
      for (zUInt k = 0; k < 6; ++k) {
        const zCVec3 p = centre + Turn({0.0f, 0.0f, 0.9f}, k);
        EXPECT_EQ(zHexCellFromPoint(p.m_fX, 3.0f, p.m_fZ), (zSHexCellPos{col, row})) << col << ", " << row << " " << k;
      }
    }
  }
}

TEST(zHexGeometry, AngleTablesWrapAndTheShortestTurnPrefersPlusThree) {
  for (zUInt a = 0; a < 6; ++a) {
    EXPECT_EQ(zHexNextAngle(a), (a + 1) % 6);
    EXPECT_EQ(zHexPreviousAngle(a), (a + 5) % 6);
    for (zUInt b = 0; b < 6; ++b) {
      EXPECT_EQ(zHexAddAngles(a, b), (a + b) % 6);
      EXPECT_EQ(zHexAngleDifference(a, b), (b + 6 - a) % 6);
      const zInt turn = zHexShortestTurn(a, b);
      EXPECT_GE(turn, -2);
      EXPECT_LE(turn, 3);
      EXPECT_EQ((zInt(a) + turn + 6) % 6, zInt(b));
    }
  }
  EXPECT_EQ(zHexShortestTurn(0, 3), 3);
  EXPECT_EQ(zHexShortestTurn(3, 0), 3);
  EXPECT_EQ(zHexShortestTurn(5, 0), 1);
  EXPECT_EQ(zHexShortestTurn(0, 5), -1);
  // Stored angles past 5 never index past a table.
  EXPECT_EQ(zHexNextAngle(11), 0u);
  EXPECT_EQ(zHexShortestTurn(9, 0), 3);
  EXPECT_EQ(zGetHexHeading(9), zGetHexHeading(3));
}

TEST(zHexGeometry, ACellTurnedAboutItsParentLandsOnTheTurnedCentre) {
  EXPECT_EQ(zHexRotateCellAbout({0, 0}, {1, 0}, 3), (zSHexCellPos{-1, -1}));
  EXPECT_EQ(zHexRotateCellAbout({1, 0}, {1, 0}, 0), (zSHexCellPos{2, 1}));
  // Against the reference offsets, and against the geometry: the global centre is the parent's
  // centre plus the local centre turned by the parent's angle.
  const auto par = [](zInt n) { return n & 1; };
  const auto offset = [&](zInt q, zInt r, zUInt k) -> zSHexCellPos {
    const double qd = q;
    switch (k) {
      case 0: return {q, r};
      case 1: return {zInt(std::floor(qd / 2)) - r, zInt(std::ceil(0.75 * qd - 0.5 + 0.5 * par(r)) + std::floor(r / 2.0))};
      case 2: return {zInt(std::floor(-qd / 2)) - r, zInt(std::ceil(0.75 * qd - 0.75 + 0.5 * par(r)) + std::floor(-r / 2.0))};
      case 3: return {-q, -(r + par(q))};
      case 4: return {zInt(std::ceil(-qd / 2)) + r, zInt(std::floor(0.5 * par(r) - 0.75 * qd) + std::floor(-r / 2.0))};
      default: return {zInt(std::ceil(qd / 2)) + r, zInt(std::floor(0.25 - 0.75 * qd + 0.5 * par(r)) + std::floor(r / 2.0))};
    }
  };
  for (zInt pc = -2; pc <= 2; ++pc) {
    for (zInt pr : {-1, 0, 2}) {
      for (zUInt k = 0; k < 6; ++k) {
        for (zInt q = -3; q <= 3; ++q) {
          for (zInt r = -3; r <= 3; ++r) {
            const zSHexCellPos got = zHexRotateCellAbout({pc, pr}, {q, r}, k);
            zSHexCellPos d = offset(q, r, k);
            if (par(pc)) d.m_iRow += par(d.m_iCol);
            EXPECT_EQ(got, (zSHexCellPos{pc + d.m_iCol, pr + d.m_iRow})) << pc << "," << pr << " k" << k << " " << q << "," << r;
            ExpectNear(zHexCellCentre(got.m_iCol, got.m_iRow), zHexCellCentre(pc, pr) + Turn(zHexCellCentre(q, r), k), "turned centre");
          }
        }
      }
    }
  }
}

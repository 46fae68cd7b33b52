#include "game/ship/zHexGeometry.h"

#include <cmath>

namespace {

constexpr zUInt kAngles = 6;

// Odd columns are those with an odd absolute value (column -1 is odd).
zInt Parity(zInt n) { return n & 1; }

zInt FloorDiv2(zInt n) { return n >> 1; }

// Axial coordinates: the row measured along the slanted axis, so that centres are linear in
// (q, r): x = -1.8 q, z = row spacing * (r + q / 2). Turning by 60 degrees is then exact.
struct Axial {
  zInt q;
  zInt r;
};

Axial ToAxial(const zSHexCellPos& c) { return {c.m_iCol, c.m_iRow - FloorDiv2(c.m_iCol)}; }
zSHexCellPos FromAxial(const Axial& a) { return {a.q, a.r + FloorDiv2(a.q)}; }

// One 60-degree step from +Z towards +X, in cube coordinates (q, s, r) with q + s + r = 0.
Axial TurnOnce(const Axial& a) {
  const zInt s = -a.q - a.r;
  return {-a.r, -s};
}

constexpr zSHexCellPos kEvenNeighbours[kAngles] = {{0, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
constexpr zSHexCellPos kOddNeighbours[kAngles] = {{0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, 0}, {1, 1}};
constexpr zInt kShortestTurn[kAngles] = {0, 1, 2, 3, -2, -1};

} // namespace

zCVec3 zHexCellCentre(zInt col, zInt row) {
  return {-static_cast<zFloat>(col) * kHexColumnSpacing, 0.0f,
          static_cast<zFloat>(row) * kHexRowSpacing + static_cast<zFloat>(Parity(col)) * kHexHalfRow};
}

zCQuaternion zHexAngleRotation(zUInt angle) {
  const zFloat half = static_cast<zFloat>(angle % kAngles) * 1.0471976f * 0.5f;
  return {0.0f, std::sin(half), 0.0f, std::cos(half)};
}

zSHexCellPos zHexCellFromPoint(zFloat x, zFloat, zFloat z) {
  // o counts thirds of a column pitch (0.6) and m half rows; rounding both quotients to single
  // precision first keeps points on a border on the same side as the saved ship layouts expect.
  const zInt o = static_cast<zInt>(std::floor(static_cast<zFloat>((0.6 - x) / 0.6)));
  const zInt m = static_cast<zInt>(std::floor(static_cast<zFloat>((z + kHexHalfRow) / kHexHalfRow)));
  const zInt v = static_cast<zInt>(std::floor(static_cast<zDouble>(o) / 3.0));
  const zInt rest = (o < 0 ? -o : o) % 3;
  const auto rowIn = [m](zInt col) { return static_cast<zInt>(std::floor((m - Parity(col)) / 2.0)); };
  const zSHexCellPos first{v, rowIn(v)};
  if (!((o >= 0 && rest == 2) || (o < 0 && rest == 1))) return first;
  // In the band two columns share, the nearer centre wins; a tie stays with v.
  const zSHexCellPos second{v + 1, rowIn(v + 1)};
  const auto distance2 = [x, z](const zSHexCellPos& c) {
    const zCVec3 centre = zHexCellCentre(c.m_iCol, c.m_iRow);
    const zFloat dx = x - centre.m_fX;
    const zFloat dz = z - centre.m_fZ;
    return dx * dx + dz * dz;
  };
  return distance2(second) < distance2(first) ? second : first;
}

zUInt zHexNextAngle(zUInt angle) { return (angle % kAngles + 1) % kAngles; }
zUInt zHexPreviousAngle(zUInt angle) { return (angle % kAngles + kAngles - 1) % kAngles; }
zUInt zHexAddAngles(zUInt a, zUInt b) { return (a % kAngles + b % kAngles) % kAngles; }
zUInt zHexAngleDifference(zUInt a, zUInt b) { return (b % kAngles + kAngles - a % kAngles) % kAngles; }
zInt zHexShortestTurn(zUInt a, zUInt b) { return kShortestTurn[zHexAngleDifference(a, b)]; }

zSHexCellPos zHexNeighbourOffset(zInt col, zUInt direction) {
  return (Parity(col) ? kOddNeighbours : kEvenNeighbours)[direction % kAngles];
}

zSHexCellPos zHexRotateCellAbout(const zSHexCellPos& parent, const zSHexCellPos& local, zUInt angle) {
  Axial offset = ToAxial(local);
  for (zUInt i = angle % kAngles; i > 0; --i) offset = TurnOnce(offset);
  const Axial base = ToAxial(parent);
  return FromAxial({base.q + offset.q, base.r + offset.r});
}

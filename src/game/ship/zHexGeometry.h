#pragma once
// The layout every hex of the game shares: flat-topped cells of circumradius 1.2 in columns along
// -X and rows along +Z, odd columns shifted half a row towards +Z; angles 0 to 5 in 60-degree steps
// turning +Z towards +X. Angles past 5 (a damaged file may store them) are taken mod 6 wherever
// they index a table.

#include "common/core/zTypes.h"
#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"

inline constexpr zFloat kHexCellSize = 1.2f;
inline constexpr zFloat kHexColumnSpacing = 1.8f;
// 1.2 * sqrt(3), the distance between two cells of one column.
inline constexpr zFloat kHexRowSpacing = 2.0784610f;
inline constexpr zFloat kHexHalfRow = kHexRowSpacing / 2.0f;

// A cell of a grid, relative to some node's frame.
struct zSHexCellPos {
  zInt m_iCol = 0;
  zInt m_iRow = 0;
  friend bool operator==(const zSHexCellPos&, const zSHexCellPos&) = default;
};

zCVec3 zHexCellCentre(zInt col, zInt row);
// The rotation about +Y that turns direction 0 into direction angle.
zCQuaternion zHexAngleRotation(zUInt angle);
// The cell whose hexagon holds the point (its y ignored); a point on a horizontal border belongs to
// the upper cell.
zSHexCellPos zHexCellFromPoint(zFloat x, zFloat y, zFloat z);

zUInt zHexNextAngle(zUInt angle);
zUInt zHexPreviousAngle(zUInt angle);
zUInt zHexAddAngles(zUInt a, zUInt b);
// (b - a) mod 6.
zUInt zHexAngleDifference(zUInt a, zUInt b);
// The signed turn from a to b in -2 .. 3: a half turn is +3 either way.
zInt zHexShortestTurn(zUInt a, zUInt b);

// The step to the neighbour in a direction, which depends on whether the column is odd.
zSHexCellPos zHexNeighbourOffset(zInt col, zUInt direction);
// The cell whose centre is the parent cell's centre plus the local cell's centre turned by angle.
zSHexCellPos zHexRotateCellAbout(const zSHexCellPos& parent, const zSHexCellPos& local, zUInt angle);

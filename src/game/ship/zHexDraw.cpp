/*
 * Draws hex cells as line segments for debugging and editing. The outlines all end in DrawHexagon,
 * which scales the unit hexagon around a centre in a local frame and carries each corner through a
 * matrix. The callers differ in the frame they pass: a given transform, a node's global one, or a
 * design cell's own turn and place combined with the design's transform. Sizes counted in cells
 * are multiplied by kHexCellSize before they get there.
 */
#include "game/ship/zHexDraw.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zMatrix4.h"
#include "engine/render/zFont.h"
#include "game/hud/zVhHexNames.h"
#include "game/ship/zBasicHexNode.h"
#include "game/ship/zHexShape.h"

#include <cmath>

namespace {

const zCColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The outline table has a seventh point that repeats the first; six are enough here because
// DrawHexagon wraps its index, joining corner 5 to corner 0.
void HexagonCorners(const zCVec3& centre, zFloat radius, zCVec3 (&corners)[6]) {
  for (int i = 0; i < 6; ++i) corners[i] = centre + zVhHexagonOutline[i] * radius;
}

zCVec3 ToWorld(const zCVec3& p, const zCMatrix4& frame) {
  zCVec3 out;
  zCMatrix4::TransformPoint(out, p, frame);
  return out;
}

void DrawHexagon(zIDebugDrawer& drawer, const zCMatrix4& frame, const zCVec3& centre, zFloat radius,
                 const zCColor& colour, zFloat width) {
  zCVec3 corners[6];
  HexagonCorners(centre, radius, corners);
  for (int i = 0; i < 6; ++i) {
    drawer.DrawLineColoured(ToWorld(corners[i], frame), ToWorld(corners[(i + 1) % 6], frame), width, colour,
                            zSDrawParams::zSDrawParamsDefault);
  }
}

constexpr zFloat kEdgeWidth = 0.1f;

} // namespace

// The size is the radius itself, without the factor 1.2, so a caller that wants a real cell
// multiplies first, as zHexDrawShapeCell does.
void zVhDrawHexOutline(const zCMatrix4& transform, zIDebugDrawer& drawer, const zCColor& colour, zFloat size) {
  DrawHexagon(drawer, transform, zCVec3::Zero, size, colour, kEdgeWidth);
}

void zVhDrawHexWithSide(zIDebugDrawer& drawer, const zCMatrix4& transform, zUInt32 side, zFloat size) {
  zVhDrawHexOutline(transform, drawer, kWhite, size);
  zCMatrix4 turn;
  zCMatrix4::SetFromQuatPos(zHexAngleRotation(side), zCVec3::Zero, turn);
  // The edge's middle is turned about the hexagon's own centre before the transform places it.
  // With size 1 and side 1, (0, 0, 0.866) turns to (0.75, 0, 0.433).
  const zCVec3 middle = ToWorld(ToWorld(zVhHexEdgeCenter * size, turn), transform);
  drawer.DrawLineColoured(ToWorld(zCVec3::Zero, transform), middle, kEdgeWidth, kWhite, zSDrawParams::zSDrawParamsDefault);
}

template <>
void zCTHexGrid<zCHexCell>::DrawCells(zIDebugDrawer& drawer, const zCMatrix4& transform, zFloat size) const {
  const zCColor cyan(0.0f, 1.0f, 1.0f, 1.0f);
  for (zUInt y = 0; y < m_u2Size.m_uY; ++y) {
    for (zUInt x = 0; x < m_u2Size.m_uX; ++x) {
      // Undoes the centre offset that GetCell adds again: with centre column 2, array column 0 is
      // cell column -2. The lookup is unchecked, but these loops stay inside the rectangle.
      const zInt col = zInt(x) - m_i2Center.m_iX;
      const zInt row = zInt(y) - m_i2Center.m_iY;
      if (GetCell(col, row).m_iHexLibraryIndex < 0) continue;
      DrawHexagon(drawer, transform, zHexCellCentre(col, row), size * kHexCellSize, cyan, kEdgeWidth);
    }
  }
}

void zCBasicHexNode::DrawOutline(zIDebugDrawer& drawer, zFloat size, zFloat lift) const {
  const zCMatrix4 frame = GetGlobalMatrix();
  const zCVec3 centre(0.0f, lift, 0.0f);
  DrawHexagon(drawer, frame, centre, size * kHexCellSize, kWhite, kEdgeWidth);
  // The heading mark: from the centre to the edge the global angle faces.
  const zCVec3 ahead(0.0f, lift, size * kHexCellSize * std::sqrt(3.0f) / 2.0f);
  // The frame already holds the global angle, so the mark simply runs along local +Z. At size 1 it
  // is about 1.04 long, the distance from the centre to an edge.
  drawer.DrawLineColoured(ToWorld(centre, frame), ToWorld(ahead, frame), 2.0f * kEdgeWidth, kWhite,
                          zSDrawParams::zSDrawParamsDefault);
}

void zHexDrawCellOutline(const zCBasicHexNode& node, zIDebugDrawer& drawer, zInt col, zInt row, const zCColor& colour,
                         zFloat size, zFloat lift) {
  zCMatrix4 frame;
  zCMatrix4::SetFromQuatPos(node.GetGlobalRotation(), node.GetGlobalPosition(), frame);
  // The lift is added before the frame is applied, so it follows the node's up axis rather than
  // the world's.
  DrawHexagon(drawer, frame, zHexCellCentre(col, row) + zCVec3(0.0f, lift, 0.0f), size * kHexCellSize, colour, kEdgeWidth);
}

void zHexDrawShapeCell(const zCMatrix4& transform, const zCTHexGrid<zCHexCell>& grid, zInt col, zInt row,
                       zIDebugDrawer& drawer, const zCColor& colour, zFloat size, bool showEmpty) {
  const zCHexCell* cell = grid.FindCell(col, row);
  if (!cell) return;
  const bool empty = cell->m_iHexLibraryIndex < 0;
  const zFloat drawn = empty && !showEmpty ? 0.1f : size;
  zCMatrix4 local;
  zCMatrix4::SetFromQuatPos(zHexAngleRotation(cell->m_uHexAngle), zHexCellCentre(col, row), local);
  zCMatrix4 frame;
  // The cell's own turn and place come first, then the design's transform, so the outline below
  // can be drawn around the local origin.
  zCMatrix4::Multiply(local, transform, frame);
  const zCVec3 centre = zCVec3::Zero;
  zVhDrawHexOutline(frame, drawer, colour, drawn * kHexCellSize);
  // This line is as long as the hexagon's radius, so it ends a little beyond the edge, whose
  // middle lies at 0.866 of that.
  drawer.DrawLineColoured(ToWorld(centre, frame), ToWorld({0.0f, 0.0f, drawn * kHexCellSize}, frame), kEdgeWidth, colour,
                          zSDrawParams::zSDrawParamsDefault);
  // Empty cells and kind 0 stop here with their outline and line but no name.
  if (cell->m_iHexLibraryIndex <= 0) return;
  const zSz name = zVhGetHexName(cell->m_iHexLibraryIndex);
  if (!name) return;
  zSDebugText text;
  text.m_sText = name;
  text.m_v3Position = ToWorld(centre, frame);
  text.m_fSize = 0.6f;
  text.m_cColor = kWhite;
  // No font of its own: the drawer's default one.
  drawer.DrawTextRef(text, zCTResourceRef<zCFont>());
}
